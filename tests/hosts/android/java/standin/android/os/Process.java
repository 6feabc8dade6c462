package android.os;

/** Stand-in: thread priorities are only recorded. */
public class Process {
    public static final int THREAD_PRIORITY_URGENT_AUDIO = -19;
    public static volatile int lastPriority;

    public static void setThreadPriority(int priority) { lastPriority = priority; }
}
