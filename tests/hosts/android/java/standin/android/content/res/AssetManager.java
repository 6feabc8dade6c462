package android.content.res;

import java.io.ByteArrayInputStream;
import java.io.File;
import java.io.FileNotFoundException;
import java.io.IOException;
import java.io.InputStream;
import java.util.ArrayList;
import java.util.Collections;
import java.util.HashMap;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;

/**
 * Stand-in: the assets of a package file (a zip with the assets under "assets/", as in an
 * APK), inflated once when it is made (so that no inflater of the JVM's is left open when the
 * process ends). It keeps the names opened (each once, and every opening in order), the names
 * asked for that are not there, and the threads that asked.
 */
public class AssetManager {
    private final Map<String, byte[]> files = new HashMap<>();
    public final Set<String> opened = new LinkedHashSet<>();
    public final List<String> openings = new ArrayList<>();
    public final List<String> missing = new ArrayList<>();
    public final Set<String> threads = new LinkedHashSet<>();

    public AssetManager(File packageFile) throws IOException {
        try (ZipFile zip = new ZipFile(packageFile)) {
            for (ZipEntry entry : Collections.list(zip.entries())) {
                if (!entry.getName().startsWith("assets/") || entry.isDirectory()) continue;
                try (InputStream in = zip.getInputStream(entry)) {
                    files.put(entry.getName().substring("assets/".length()), in.readAllBytes());
                }
            }
        }
    }

    public InputStream open(String name) throws IOException {
        byte[] bytes = files.get(name);
        synchronized (this) {
            threads.add(Thread.currentThread().getName());
            if (bytes == null) {
                missing.add(name);
            } else {
                opened.add(name);
                openings.add(name);
            }
        }
        if (bytes == null) throw new FileNotFoundException(name);
        return new ByteArrayInputStream(bytes);
    }
}
