package android.os;

/** Stand-in of the saved state (the reference host keeps none). */
public class Bundle {}
