package org.eggcore.test;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import javax.imageio.ImageIO;
import javax.xml.parsers.DocumentBuilderFactory;
import org.eggcore.app.EggNative;
import org.w3c.dom.Document;
import org.w3c.dom.Element;
import org.w3c.dom.NodeList;

// A test "activity": drives the whole game through EggNative as an app's activity does.
// It plays an input script: its touches become touch calls in view pixels; the keys left and
// right become a finger on the joystick (the joystick picture's position from the content's
// board.xml); other keys go through EggNative.key. It writes what the game sent to the Java
// side (in the events format of `egg run --events`), the end state, one frame as PNG and the
// touch script it played, in design units, for `egg run --input`.
//
// java -Djava.library.path=DIR org.eggcore.test.TestActivity --content DIR [--assets]
//      --save DIR --script FILE --frames N --events FILE --state FILE --shot N:FILE.png
//      --played FILE
public final class TestActivity {
    private static final int WIDTH = 1334, HEIGHT = 750;
    private static final float JOYSTICK_REACH = 120f;
    private static final int JOYSTICK_FINGER = 5, TAP_FINGER = 9;

    private static final class Event {
        final int frame;
        final String[] words;
        Event(int frame, String[] words) {
            this.frame = frame;
            this.words = words;
        }
    }

    private final List<Event> events = new ArrayList<>();
    private final StringBuilder played = new StringBuilder();
    private final StringBuilder sent = new StringBuilder();
    private float joyX = 170f, joyY = 150f;
    private boolean left, right, joystickDown;
    private float joystickDir;
    private boolean quit;

    public static void main(String[] args) throws Exception {
        EggNative.load();
        System.exit(run(args));
    }

    // 0 when the run went through; 1 with a message when it could not.
    public static int run(String[] args) throws Exception {
        return new TestActivity().play(args);
    }

    private static String option(String[] args, String name, String fallback) {
        for (int i = 0; i + 1 < args.length; ++i)
            if (args[i].equals(name)) return args[i + 1];
        return fallback;
    }

    private static boolean flag(String[] args, String name) {
        for (String a : args)
            if (a.equals(name)) return true;
        return false;
    }

    private int play(String[] args) throws Exception {
        String content = option(args, "--content", null);
        String save = option(args, "--save", null);
        String script = option(args, "--script", null);
        int frames = Integer.parseInt(option(args, "--frames", "600"));
        String shot = option(args, "--shot", null);
        int shotFrame = shot == null ? -1 : Integer.parseInt(shot.substring(0, shot.indexOf(':')));
        String shotFile = shot == null ? null : shot.substring(shot.indexOf(':') + 1);
        if (content == null || save == null || script == null) {
            System.err.println("TestActivity: --content, --save and --script are needed");
            return 1;
        }
        readJoystick(content);
        readScript(script);
        // The desktop's answers: consent given, no ad ready.
        Class.forName("KivGDPR").getField("enabled").setBoolean(null, true);
        for (String f : new String[] {"interstitialShown", "interstitialReady", "rewardedShown", "rewardedReady",
                                       "rewardedInterstitialShown", "rewardedInterstitialReady", "rewardWhileShowing"})
            Class.forName("KivAds").getField(f).setBoolean(null, false);
        CallLog.take();

        boolean packaged = flag(args, "--assets");
        FolderAssets assets = packaged ? new FolderAssets(content) : null;
        if (!EggNative.create(packaged ? "/android_asset" : content, assets, save, "en", WIDTH, HEIGHT, 1,
                              1700000000L)) {
            System.err.println("TestActivity: " + EggNative.lastError());
            return 1;
        }
        int next = 0;
        int frame = 0;
        for (; frame < frames; ++frame) {
            while (next < events.size() && events.get(next).frame == frame) apply(events.get(next++));
            if (quit) break;
            boolean running = EggNative.step(1f / 60f);
            if (frame == shotFrame) writeShot(shotFile);
            record(frame);
            if (!running) break;
        }
        record(frame);
        String state = EggNative.state();
        EggNative.shutdown();
        if (packaged && assets.reads.get() == 0) {
            System.err.println("TestActivity: nothing was read through the asset reader");
            return 1;
        }
        write(option(args, "--state", null), state + "\n");
        write(option(args, "--events", null), sent.toString());
        write(option(args, "--played", null), played.toString());
        return 0;
    }

    private void readJoystick(String content) throws Exception {
        File board = new File(content, "hd/xml/board.xml");
        Document doc = DocumentBuilderFactory.newInstance().newDocumentBuilder().parse(board);
        NodeList joystick = doc.getElementsByTagName("Jostik");
        if (joystick.getLength() == 0) return;
        NodeList pictures = ((Element) joystick.item(0)).getElementsByTagName("Picture");
        if (pictures.getLength() == 0) return;
        String[] pos = ((Element) pictures.item(0)).getAttribute("Pos").trim().split("\\s+");
        if (pos.length != 2) return;
        joyX = Float.parseFloat(pos[0]);
        joyY = Float.parseFloat(pos[1]);
    }

    private void readScript(String path) throws IOException {
        List<Event> all = new ArrayList<>();
        for (String line : Files.readAllLines(Paths.get(path), StandardCharsets.UTF_8)) {
            int hash = line.indexOf('#');
            if (hash >= 0) line = line.substring(0, hash);
            line = line.trim();
            if (line.isEmpty()) continue;
            String[] w = line.split("\\s+");
            int frame = Integer.parseInt(w[0]);
            if (w[1].equals("tap")) {
                all.add(new Event(frame, new String[] {"down", Integer.toString(TAP_FINGER), w[2], w[3]}));
                all.add(new Event(frame + 1, new String[] {"up", Integer.toString(TAP_FINGER), w[2], w[3]}));
            } else {
                String[] rest = new String[w.length - 1];
                System.arraycopy(w, 1, rest, 0, rest.length);
                all.add(new Event(frame, rest));
            }
        }
        // Stable: events of one frame keep the script's order.
        all.sort((a, b) -> Integer.compare(a.frame, b.frame));
        events.addAll(all);
    }

    // A touch given in design units (origin bottom-left) as the activity sees it: view pixels.
    private void touch(int frame, String verb, int id, float x, float y) {
        int action = verb.equals("down") ? EggNative.TOUCH_DOWN
                : verb.equals("up") ? EggNative.TOUCH_UP
                : verb.equals("move") ? EggNative.TOUCH_MOVE : EggNative.TOUCH_CANCEL;
        played.append(frame).append(' ').append(verb).append(' ').append(id).append(' ').append(number(x))
              .append(' ').append(number(y)).append('\n');
        EggNative.touch(action, id, x, HEIGHT - y);
    }

    private static String number(float v) {
        return v == Math.rint(v) ? Integer.toString((int) v) : Float.toString(v);
    }

    private void apply(Event e) {
        String[] w = e.words;
        switch (w[0]) {
            case "down":
            case "move":
            case "up":
            case "cancel":
                touch(e.frame, w[0], Integer.parseInt(w[1]), Float.parseFloat(w[2]), Float.parseFloat(w[3]));
                break;
            case "key":
                boolean down = w[2].equals("down");
                if (w[1].equals("left") || w[1].equals("right")) {
                    if (w[1].equals("left")) left = down; else right = down;
                    joystick(e.frame);
                } else {
                    played.append(e.frame).append(" key ").append(w[1]).append(' ').append(w[2]).append('\n');
                    EggNative.key(w[1], down);
                }
                break;
            case "background":
                played.append(e.frame).append(" background\n");
                EggNative.pause();
                break;
            case "foreground":
                played.append(e.frame).append(" foreground\n");
                EggNative.resume();
                break;
            case "quit":
                played.append(e.frame).append(" quit\n");
                quit = true;
                break;
            default:
                throw new IllegalArgumentException("unknown script event " + w[0]);
        }
    }

    // The joystick held left or right of its centre, let go on the centre.
    private void joystick(int frame) {
        float dir = left == right ? 0f : (right ? 1f : -1f);
        if (dir == 0f) {
            if (joystickDown) touch(frame, "up", JOYSTICK_FINGER, joyX, joyY);
            joystickDown = false;
            joystickDir = 0f;
            return;
        }
        if (!joystickDown) touch(frame, "down", JOYSTICK_FINGER, joyX + dir * JOYSTICK_REACH, joyY);
        else if (joystickDir != dir) touch(frame, "move", JOYSTICK_FINGER, joyX + dir * JOYSTICK_REACH, joyY);
        joystickDown = true;
        joystickDir = dir;
    }

    // Everything the game sent to the Java side during the frame, in the events-file format.
    private void record(int frame) {
        byte[] bytes = CallLog.take();
        String log = new String(bytes, StandardCharsets.UTF_8);
        for (String call : log.split("\u001e")) {
            if (call.isEmpty()) continue;
            String[] f = call.split("\u001f", -1);
            int n = f.length - 1;  // the last field is the empty text after the final separator
            StringBuilder line = new StringBuilder("{\"frame\":").append(frame);
            if (f[0].equals("KivFireBase") && f[1].equals("send_event") && n == 4) {
                line.append(",\"type\":\"event\",\"name\":").append(quote(f[2])).append(",\"value\":").append(quote(f[3]));
            } else {
                line.append(",\"type\":\"call\",\"class\":").append(quote(f[0])).append(",\"method\":")
                    .append(quote(f[1])).append(",\"args\":[");
                for (int i = 2; i < n; ++i) line.append(i > 2 ? "," : "").append(quote(f[i]));
                line.append("]");
            }
            sent.append(line).append("}\n");
        }
    }

    private static String quote(String s) {
        StringBuilder out = new StringBuilder("\"");
        for (byte b : s.getBytes(StandardCharsets.UTF_8)) {
            int c = b & 0xff;
            if (c == '"') out.append("\\\"");
            else if (c == '\\') out.append("\\\\");
            else if (c == '\n') out.append("\\n");
            else if (c == '\r') out.append("\\r");
            else if (c == '\t') out.append("\\t");
            else if (c < 0x20) out.append(String.format("\\u%04x", c));
            else out.append((char) c);
        }
        return out.append('"').toString();
    }

    private static void writeShot(String file) throws IOException {
        int[] pixels = new int[WIDTH * HEIGHT];
        if (!EggNative.drawPixels(pixels)) throw new IllegalStateException("drawPixels failed");
        BufferedImage image = new BufferedImage(WIDTH, HEIGHT, BufferedImage.TYPE_INT_ARGB);
        image.setRGB(0, 0, WIDTH, HEIGHT, pixels, 0, WIDTH);
        if (!ImageIO.write(image, "png", new File(file))) throw new IOException("cannot write " + file);
    }

    private static void write(String file, String text) throws IOException {
        if (file != null) Files.write(Paths.get(file), text.getBytes(StandardCharsets.ISO_8859_1));
    }
}
