package com.qarven.engine;

/**
 * The engine's own entry points, implemented in libgames.so. A launcher calls
 * them on one thread, which becomes the engine's rendering thread: the asset
 * folders first, then the start hook, then the frame loop, which returns when
 * the game ends.
 */
public final class Engine {
    private Engine() {}

    /** The asset folders in search order; the first is also the resource root. */
    public static native void nativeSetSearchPaths(String[] folders);

    /** The engine's start hook: the game makes its application object. */
    public static native void nativeStart();

    /**
     * Launches the application and runs the frame loop on the calling thread.
     * Options: --headless, --seconds N, --snapshot FILE, --snapshot-at SECONDS FILE,
     * --scale S, --mute. Returns 0 after a normal end, 1 when the game did not
     * launch or no window could be opened, 2 when a snapshot could not be
     * written, 64 for options the loop does not understand.
     */
    public static native int nativeRun(String[] options);
}
