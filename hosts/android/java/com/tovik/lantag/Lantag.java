package com.tovik.lantag;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.BroadcastReceiver;
import android.content.Context;
import android.content.Intent;
import android.content.IntentFilter;
import android.media.AudioAttributes;
import android.media.AudioFocusRequest;
import android.media.AudioManager;
import android.os.Build;
import android.os.Bundle;
import android.view.View;
import android.view.WindowInsets;
import android.view.WindowInsetsController;
import android.view.WindowManager;
import android.window.OnBackInvokedDispatcher;

/**
 * The reference host: the activity that holds the game's GL view, and the host class the
 * library calls (advertising, message boxes, the application's end).
 *
 * Threads. The library runs the game on the GL view's GL thread, so its calls to this class
 * arrive there: everything that touches the UI is posted to the UI thread. The player's answer
 * to a box comes back on the UI thread and goes straight to the library's confirmations, which
 * may be called from any thread. Input and the lifecycle go to the GL thread through
 * GLSurfaceView.queueEvent (LantagView, onPause, onResume); the sound has a thread of its own
 * (LantagAudio).
 */
public class Lantag extends Activity {
    static {
        System.loadLibrary("lantag_android");
    }

    /** The activity on screen, for the library's static calls. */
    private static volatile Lantag current;

    private LantagView view;
    private LantagAudio audio;
    private AudioManager audioManager;
    private AudioFocusRequest focusRequest;
    /** The sound waits while another application has the focus. */
    private final AudioManager.OnAudioFocusChangeListener focusChange =
        change -> audio.hold(change != AudioManager.AUDIOFOCUS_GAIN);
    /** Headphones pulled: the sound waits until the focus comes back or the game is resumed. */
    private final BroadcastReceiver noisy = new BroadcastReceiver() {
        @Override
        public void onReceive(Context context, Intent intent) {
            if (AudioManager.ACTION_AUDIO_BECOMING_NOISY.equals(intent.getAction())) audio.hold(true);
        }
    };

    // --- What the library calls (on the GL thread) ------------------------------------------

    public static void displayAds() { onUiThread(activity -> activity.showBanner(true)); }

    public static void hideAds() { onUiThread(activity -> activity.showBanner(false)); }

    public static void showIntersitial() { onUiThread(Lantag::showInterstitialAd); }

    public static void playVideoAd() { onUiThread(Lantag::showVideoAd); }

    /** A box with one confirming button; the title says which confirmation it leads to. */
    public static void showMessageBox(final String text, final String title) {
        onUiThread(activity -> activity.showBox(text, title));
    }

    /** The player left the game: the activity closes. */
    public static void endApplication() { onUiThread(Activity::finish); }

    // --- The library's confirmations (any thread) -------------------------------------------

    public static native void nativeExit();
    public static native void nativeContinuePlay();
    public static native void nativeUnlockTeam();

    // --- The activity ----------------------------------------------------------------------

    @Override
    protected void onCreate(Bundle state) {
        super.onCreate(state);
        current = this;
        // The pack is read from the package's assets; the store goes in the private files.
        LantagRenderer.nativeSetAssets(new LantagAssets(getAssets()), getFilesDir().getPath());
        view = new LantagView(this);
        setContentView(new LantagFrame(this, view));
        goEdgeToEdge();
        audioManager = (AudioManager) getSystemService(Context.AUDIO_SERVICE);
        audio = new LantagAudio(audioManager);
        // From Android 13 on, back comes through the dispatcher (the only way once predictive
        // back is on: onBackPressed is then never called); before, through onBackPressed.
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.TIRAMISU) {
            getOnBackInvokedDispatcher().registerOnBackInvokedCallback(OnBackInvokedDispatcher.PRIORITY_DEFAULT,
                                                                       this::backPressed);
        }
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
        view.queueEvent(LantagRenderer::nativeResume);
        audio.hold(false);
        takeAudioFocus();
        registerReceiver(noisy, new IntentFilter(AudioManager.ACTION_AUDIO_BECOMING_NOISY));
        audio.start();
    }

    @Override
    protected void onPause() {
        // The library silences the game at once; the rest of the pause runs on the GL thread
        // before the view stops drawing.
        LantagRenderer.nativePause();
        view.queueEvent(LantagRenderer::nativePause);
        view.onPause();
        audio.stop();
        unregisterReceiver(noisy);
        giveAudioFocusBack();
        super.onPause();
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        if (hasFocus) goEdgeToEdge();  // bars shown by a swipe or a dialog go again
    }

    /**
     * The window under the system bars and into the cutout (the frame keeps the picture out of
     * both), the bars hidden where the phone allows: a swipe shows them for a moment.
     */
    private void goEdgeToEdge() {
        if (Build.VERSION.SDK_INT >= 28) {
            WindowManager.LayoutParams attributes = getWindow().getAttributes();
            attributes.layoutInDisplayCutoutMode = WindowManager.LayoutParams.LAYOUT_IN_DISPLAY_CUTOUT_MODE_SHORT_EDGES;
            getWindow().setAttributes(attributes);
        }
        if (Build.VERSION.SDK_INT >= 30) {
            getWindow().setDecorFitsSystemWindows(false);
            WindowInsetsController bars = getWindow().getInsetsController();
            if (bars != null) {
                bars.hide(WindowInsets.Type.systemBars());
                bars.setSystemBarsBehavior(WindowInsetsController.BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE);
            }
        } else {
            getWindow().getDecorView().setSystemUiVisibility(
                View.SYSTEM_UI_FLAG_LAYOUT_STABLE | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION
                | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION
                | View.SYSTEM_UI_FLAG_FULLSCREEN | View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY);
        }
    }

    private void takeAudioFocus() {
        if (audioManager == null) return;
        int granted;
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.O) {
            focusRequest = new AudioFocusRequest.Builder(AudioManager.AUDIOFOCUS_GAIN)
                               .setAudioAttributes(new AudioAttributes.Builder()
                                                       .setUsage(AudioAttributes.USAGE_GAME)
                                                       .setContentType(AudioAttributes.CONTENT_TYPE_SONIFICATION)
                                                       .build())
                               .setOnAudioFocusChangeListener(focusChange)
                               .build();
            granted = audioManager.requestAudioFocus(focusRequest);
        } else {
            granted = audioManager.requestAudioFocus(focusChange, AudioManager.STREAM_MUSIC, AudioManager.AUDIOFOCUS_GAIN);
        }
        if (granted != AudioManager.AUDIOFOCUS_REQUEST_GRANTED) audio.hold(true);  // a call, say
    }

    private void giveAudioFocusBack() {
        if (audioManager == null) return;
        if (focusRequest != null) {
            audioManager.abandonAudioFocusRequest(focusRequest);
            focusRequest = null;
        } else {
            audioManager.abandonAudioFocus(focusChange);
        }
    }

    @Override
    protected void onDestroy() {
        if (current == this) current = null;
        super.onDestroy();
    }

    @Override
    public void onBackPressed() {
        backPressed();
    }

    /** The game's own back handling (the exit box, the match's pause): never the system's. */
    private void backPressed() {
        view.queueEvent(LantagRenderer::nativeBackPressed);
    }

    // --- UI work -----------------------------------------------------------------------------

    interface UiWork {
        void run(Lantag activity);
    }

    /**
     * Runs `work` on the UI thread with the activity on screen; dropped when there is none, or
     * when it has gone by the time the UI thread gets to it (a window of a finished activity
     * throws, and that would end the process).
     */
    private static void onUiThread(final UiWork work) {
        final Lantag activity = current;
        if (activity == null) return;
        activity.runOnUiThread(() -> {
            if (!activity.isFinishing() && !activity.isDestroyed()) work.run(activity);
        });
    }

    private void showBox(String text, final String title) {
        new AlertDialog.Builder(this)
            .setTitle(title)
            .setMessage(text)
            .setCancelable(true)
            .setPositiveButton("OK", (dialog, which) -> confirm(title))
            .setNegativeButton("Cancel", null)
            .show();
    }

    /** The confirmation the box of `title` leads to, as the game names its boxes. */
    static void confirm(String title) {
        switch (title) {
            case "Exit": nativeExit(); break;
            case "Continue Play": nativeContinuePlay(); break;
            case "Unlock Team": nativeUnlockTeam(); break;
            default: break;  // a box that only informs
        }
    }

    // The advertising network's calls go here (none in the reference host).
    void showBanner(boolean shown) {}

    void showInterstitialAd() {}

    void showVideoAd() {}
}
