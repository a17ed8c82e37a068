package org.marigold.reels.test;

import java.util.ArrayList;
import java.util.List;

/** What the AppActivity double was called with, in order, from any thread. */
public final class Calls {
    private static final List<String> calls = new ArrayList<>();

    private Calls() {}

    public static synchronized void add(String call) { calls.add(call); }

    /** The calls so far, and a fresh record. */
    public static synchronized List<String> take() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }
}
