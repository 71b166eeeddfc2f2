package com.qarven.util;

/** The library's entry points for the host; implemented in libgames.so. */
public final class JNIHelper {
    private JNIHelper() {}

    /** The game server's endpoint: port and dotted IPv4 address. */
    public static native void setEntries(int port, String address);

    /** The player's profile after login; sex 1 is male, any other value female. */
    public static native void setUserInfo(long userId, String nickname, int sex, int jewels, int platformType);

    /** The login answer; non-zero is success. */
    public static native void onLoginCallBack(int success);

    /** The rewarded video's answer; non-zero is success. */
    public static native void onVideoComplete(int success);

    public static native void onNetworkStateChanged(int state);

    /** Ends the application. */
    public static native void exitGame();

    public static native void showNotice(String text);
}
