package com.qarven;

import com.qarven.util.JNIHelper;

/** Advertisements: logged; the rewarded video completes a moment later. */
public final class AdManager {
    static final long VIDEO_DELAY_MS = 300;

    private AdManager() {}

    public static void showSplashStatic() {
        HostThread.log("ad: splash");
    }

    public static void showBannerStatic() {
        HostThread.log("ad: show banner");
    }

    public static void closeBannerStatic() {
        HostThread.log("ad: close banner");
    }

    public static void showInsertStatic() {
        HostThread.log("ad: interstitial");
    }

    public static void showRedioAdStatic() {
        HostThread.log("ad: rewarded video");
        HostThread.later(VIDEO_DELAY_MS, () -> JNIHelper.onVideoComplete(1));
    }
}
