package org.eggcore.app;

import java.nio.ByteBuffer;

// The natives of libeggcore.so that create and drive the game (bound by the library's
// JNI_OnLoad). Call them all on the one thread that runs the game (a GL or game thread).
// The app copies this class as is: its name and signatures are what the library binds.
public final class EggNative {
    // Touch actions, numbered as MotionEvent's ACTION_DOWN, ACTION_UP, ACTION_MOVE, ACTION_CANCEL.
    public static final int TOUCH_DOWN = 0;
    public static final int TOUCH_UP = 1;
    public static final int TOUCH_MOVE = 2;
    public static final int TOUCH_CANCEL = 3;

    private EggNative() {}

    // Loads libeggcore.so (once per process).
    public static void load() {
        System.loadLibrary("eggcore");
    }

    // content: a folder holding hd/, or with `assets` (an EggAssets) the packaged content's root
    // name; save: the writable folder; lang: the device language ("en", "fr", ...); width and
    // height: the frame in pixels; now: the wall clock (seconds since 1970) for a repeatable
    // run, -1 for the real clock. False when the game cannot start (see lastError()).
    public static native boolean create(String content, Object assets, String save, String lang,
                                        int width, int height, int seed, long now);
    public static native String lastError();
    public static native void resize(int width, int height);
    // One frame of dt seconds; false once the game asked to end.
    public static native boolean step(float dt);
    // The current frame as ARGB ints, rows top to bottom (for Bitmap.setPixels); false when
    // the array holds fewer than width * height ints or no game runs.
    public static native boolean drawPixels(int[] argb);
    // The same as RGBA bytes into a direct buffer of at least width * height * 4 bytes.
    public static native boolean drawBuffer(ByteBuffer rgba);
    // x, y in view pixels, origin top-left.
    public static native void touch(int action, int id, float x, float y);
    // A key of a keyboard or gamepad: left right up down space x c z esc enter.
    public static native void key(String name, boolean down);
    public static native void back();
    public static native void pause();
    public static native void resume();
    // The game's state as one JSON object.
    public static native String state();
    public static native void shutdown();
}
