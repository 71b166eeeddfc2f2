package com.qarven.test;

import java.util.ArrayList;
import java.util.List;

/** Every call a test host class receives, as "method(arg|arg|...)", in order. */
public final class Recorder {
    private static final List<String> CALLS = new ArrayList<>();
    private static boolean throwing;

    private Recorder() {}

    public static synchronized void record(String method, Object... args) {
        if (throwing) {
            throw new IllegalStateException("host failure");
        }
        StringBuilder line = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) {
                line.append('|');
            }
            line.append(args[i]);
        }
        CALLS.add(line.append(')').toString());
    }

    /** The calls so far; the list starts empty again. */
    public static synchronized String[] take() {
        String[] calls = CALLS.toArray(new String[0]);
        CALLS.clear();
        return calls;
    }

    /** While on, every host method throws. */
    public static synchronized void setThrowing(boolean on) {
        throwing = on;
    }
}
