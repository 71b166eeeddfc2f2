package com.qarven;

import com.qarven.test.Recorder;

/** Test host: records each call. */
public final class AdManager {
    private AdManager() {}

    public static void showSplashStatic() {
        Recorder.record("showSplashStatic");
    }

    public static void showBannerStatic() {
        Recorder.record("showBannerStatic");
    }

    public static void closeBannerStatic() {
        Recorder.record("closeBannerStatic");
    }

    public static void showInsertStatic() {
        Recorder.record("showInsertStatic");
    }

    public static void showRedioAdStatic() {
        Recorder.record("showRedioAdStatic");
    }
}
