package com.qarven;

import com.qarven.test.Recorder;

/**
 * A host that lacks most methods: no getGameVerCode, isNetWorkOK, getMAC...,
 * and a getExitType of the wrong type. It comes without PlatformSDK and
 * AdManager.
 */
public final class AppHandler {
    private AppHandler() {}

    /** Records the calling thread, to show which thread reached this class set. */
    public static int getGameId() {
        Recorder.record("getGameId", Thread.currentThread().getName());
        return 77;
    }

    public static int getGameStoreType() {
        Recorder.record("getGameStoreType");
        return 1;
    }

    public static String getExitType() {
        Recorder.record("getExitType");
        return "2";
    }
}
