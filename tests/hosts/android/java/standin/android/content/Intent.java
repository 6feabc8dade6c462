package android.content;

/** Stand-in of an intent: its action only. */
public class Intent {
    private final String action;

    public Intent(String action) { this.action = action; }

    public String getAction() { return action; }
}
