package android.content;

import android.content.res.AssetManager;
import android.media.AudioManager;
import java.io.File;
import java.util.ArrayList;
import java.util.List;

/**
 * Stand-in: the package's assets and the private files folder the test sets, the audio
 * manager, and the receivers of broadcasts, which the test sends.
 */
public class Context {
    public static final String AUDIO_SERVICE = "audio";
    public static AssetManager assets;
    public static File filesDir;
    public static final AudioManager audioManager = new AudioManager();
    private static final List<Object[]> receivers = new ArrayList<>();

    public AssetManager getAssets() { return assets; }

    public File getFilesDir() { return filesDir; }

    public Object getSystemService(String name) { return AUDIO_SERVICE.equals(name) ? audioManager : null; }

    public Intent registerReceiver(BroadcastReceiver receiver, IntentFilter filter) {
        synchronized (receivers) {
            receivers.add(new Object[] {receiver, filter, this});
        }
        return null;
    }

    public void unregisterReceiver(BroadcastReceiver receiver) {
        synchronized (receivers) {
            if (!receivers.removeIf(r -> r[0] == receiver)) throw new IllegalArgumentException("Receiver not registered");
        }
    }

    /** For the test: the system sends `action` to the receivers registered for it. */
    public static void broadcast(String action) {
        List<Object[]> now;
        synchronized (receivers) {
            now = new ArrayList<>(receivers);
        }
        for (Object[] r : now) {
            if (((IntentFilter) r[1]).action.equals(action)) ((BroadcastReceiver) r[0]).onReceive((Context) r[2], new Intent(action));
        }
    }
}
