package android.content;

/** Stand-in of an intent filter: one action. */
public class IntentFilter {
    public final String action;

    public IntentFilter(String action) { this.action = action; }
}
