package org.eggcore.app;

// What the game reads its content through when the content is packaged (an AssetManager
// wrapper on Android). Paths are relative to the content root: "hd/xml/board.xml".
public interface EggAssets {
    // The whole file, or null when there is none.
    byte[] read(String path);

    // True for a file that read() returns.
    boolean isFile(String path);
}
