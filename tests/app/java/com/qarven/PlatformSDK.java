package com.qarven;

import com.qarven.test.Recorder;

/** Test host: records each call. */
public final class PlatformSDK {
    private PlatformSDK() {}

    public static void login() {
        Recorder.record("login");
    }

    public static void payPlatform(String orderId, String goodsName, String extra, int fen, int mode) {
        Recorder.record("payPlatform", orderId, goodsName, extra, fen, mode);
    }
}
