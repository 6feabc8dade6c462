package android.content;

import android.content.res.AssetManager;
import java.io.File;

/** Stand-in: the package's assets and the private files folder the test sets. */
public class Context {
    public static AssetManager assets;
    public static File filesDir;

    public AssetManager getAssets() { return assets; }

    public File getFilesDir() { return filesDir; }
}
