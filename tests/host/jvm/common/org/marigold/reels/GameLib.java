package org.marigold.reels;

/** The game library's entry points, called on the thread that runs the game. */
public final class GameLib {
    private GameLib() {}

    public static native boolean nativeInit(int width, int height, String resourceDir, String dataDir,
                                            String settingsFile);
    public static native void nativeStep(int frames);
    public static native void nativeFrame(float seconds);
    /** Android MotionEvent actions: 0 down, 1 up, 2 move, 3 cancel; pixels from the top left. */
    public static native void nativeTouch(int action, int id, float x, float y);
    /** Android key codes (4 back, 82 menu); true when the game takes the key. */
    public static native boolean nativeKey(int keyCode, boolean pressed);
    public static native void nativePause();
    public static native void nativeResume();
    public static native void nativeShutdown();
}
