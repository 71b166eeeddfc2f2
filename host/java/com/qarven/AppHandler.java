package com.qarven;

import com.qarven.util.JNIHelper;

/** App and device information, network state, notice and back key. */
public final class AppHandler {
    private static final String NOTICE = "欢迎来到游戏大厅";

    private AppHandler() {}

    public static boolean isNetWorkOK() {
        return true;
    }

    public static int getGameVerCode() {
        return 20;
    }

    public static int getGameId() {
        return 1;
    }

    /** 1: props are bought with jewels. */
    public static int getGameStoreType() {
        return 1;
    }

    public static int getExitType() {
        return 2;
    }

    public static int getNetworkProvider() {
        return 1;
    }

    public static String getMAC() {
        return "02:00:00:00:00:00";
    }

    public static String getImei() {
        return "864000000000001";
    }

    public static String getSIMInfo() {
        return "46000";
    }

    public static String getImsi() {
        return "460000000000001";
    }

    public static void getNotice() {
        JNIHelper.showNotice(NOTICE);
    }

    /** The back key the library hands over: the desktop host ends the game. */
    public static void onPressBack() {
        HostThread.log("back key: ending the game");
        HostThread.later(0, JNIHelper::exitGame);
    }
}
