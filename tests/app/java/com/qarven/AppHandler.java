package com.qarven;

import com.qarven.test.Recorder;

/** Test host: records each call and answers with values that differ from the defaults. */
public final class AppHandler {
    private AppHandler() {}

    public static boolean isNetWorkOK() {
        Recorder.record("isNetWorkOK");
        return true;
    }

    public static int getGameVerCode() {
        Recorder.record("getGameVerCode");
        return 31;
    }

    public static int getGameId() {
        Recorder.record("getGameId");
        return 7;
    }

    public static int getGameStoreType() {
        Recorder.record("getGameStoreType");
        return 1;
    }

    public static int getExitType() {
        Recorder.record("getExitType");
        return 3;
    }

    public static int getNetworkProvider() {
        Recorder.record("getNetworkProvider");
        return 46;
    }

    public static String getMAC() {
        Recorder.record("getMAC");
        return "0a:1b:2c:3d:4e:5f";
    }

    public static String getImei() {
        Recorder.record("getImei");
        return "imei-设备-\uD83D\uDE00";
    }

    public static String getSIMInfo() {
        Recorder.record("getSIMInfo");
        return "sim-信息";
    }

    /** A host may answer null; the library reads it as empty text. */
    public static String getImsi() {
        Recorder.record("getImsi");
        return null;
    }

    public static void getNotice() {
        Recorder.record("getNotice");
    }

    public static void onPressBack() {
        Recorder.record("onPressBack");
    }
}
