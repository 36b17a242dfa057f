package org.eggcore.test;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.concurrent.atomic.AtomicInteger;
import org.eggcore.app.EggAssets;

// Stands in for an APK's asset manager: the content folder read through the asset interface,
// so that the game reads nothing of its content from the disk by itself. Counts the reads.
public final class FolderAssets implements EggAssets {
    private final Path root;
    public final AtomicInteger reads = new AtomicInteger();

    public FolderAssets(String root) {
        this.root = Paths.get(root);
    }

    private Path resolve(String path) {
        Path p = root.resolve(path).normalize();
        return p.startsWith(root) ? p : null;  // no way out of the package
    }

    @Override
    public byte[] read(String path) {
        Path p = resolve(path);
        if (p == null || !Files.isRegularFile(p)) return null;
        try {
            reads.incrementAndGet();
            return Files.readAllBytes(p);
        } catch (IOException e) {
            return null;
        }
    }

    @Override
    public boolean isFile(String path) {
        Path p = resolve(path);
        return p != null && Files.isRegularFile(p);
    }
}
