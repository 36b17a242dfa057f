import org.eggcore.app.EggAssets;

// An asset reader whose every answer is an Error.
public final class ThrowingAssets implements EggAssets {
    @Override
    public byte[] read(String path) {
        throw new OutOfMemoryError("no room for " + path);
    }

    @Override
    public boolean isFile(String path) {
        throw new AssertionError(path);
    }
}
