package org.marigold.reels.test;

/** A window into the running game for the test: commands run on the game thread. */
final class Probe {
    private Probe() {}

    static native String call(String command);
}
