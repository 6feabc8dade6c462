package android.view;

/** Stand-in of the activity's window: edge to edge or not, its cutout mode, its bars. */
public class Window {
    public final View decorView = new View(null);
    public final WindowInsetsController controller = new WindowInsetsController();
    public volatile boolean fitsSystemWindows = true;
    private WindowManager.LayoutParams attributes = new WindowManager.LayoutParams();

    public View getDecorView() { return decorView; }

    public WindowInsetsController getInsetsController() { return controller; }

    public void setDecorFitsSystemWindows(boolean fits) { fitsSystemWindows = fits; }

    public WindowManager.LayoutParams getAttributes() { return attributes; }

    public void setAttributes(WindowManager.LayoutParams a) { attributes = a; }
}
