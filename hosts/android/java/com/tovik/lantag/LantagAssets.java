package com.tovik.lantag;

import android.content.res.AssetManager;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;

/**
 * The reader of the package's assets the library reads its pack through (pictures, atlases,
 * fonts, sounds), called from the GL thread and the library's own worker threads. The pack
 * sits at the root of the application's assets folder.
 */
public class LantagAssets {
    private final AssetManager assets;

    public LantagAssets(AssetManager assets) {
        this.assets = assets;
    }

    /** Whether the package holds `name`. */
    public boolean has(String name) {
        try {
            assets.open(name).close();
            return true;
        } catch (IOException e) {
            return false;
        }
    }

    /** The whole content of `name`, or null when it cannot be read. */
    public byte[] read(String name) {
        try (InputStream in = assets.open(name)) {
            ByteArrayOutputStream out = new ByteArrayOutputStream();
            byte[] block = new byte[64 * 1024];
            for (int n; (n = in.read(block)) > 0; ) out.write(block, 0, n);
            return out.toByteArray();
        } catch (IOException e) {
            return null;
        }
    }
}
