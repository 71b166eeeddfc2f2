package com.qarven.test;

import com.qarven.util.JNIHelper;

/** Plays the host's side: calls the library's natives as a host would. */
public final class Driver {
    /** Text with a character outside the 16-bit range (U+1F600). */
    static final String NICKNAME = "玩家\uD83D\uDE00";
    static final String NOTICE = "公告\uD83D\uDE00";

    private Driver() {}

    public static void login(int success) {
        JNIHelper.onLoginCallBack(success);
    }

    public static void video(int success) {
        JNIHelper.onVideoComplete(success);
    }

    public static void network(int state) {
        JNIHelper.onNetworkStateChanged(state);
    }

    public static void entries(int port) {
        JNIHelper.setEntries(port, "10.0.0.7");
    }

    public static void profile(int sex) {
        JNIHelper.setUserInfo(1234567890123L, NICKNAME, sex, 150, 3);
    }

    public static void notice() {
        JNIHelper.showNotice(NOTICE);
    }

    public static void nullNotice() {
        JNIHelper.showNotice(null);
    }

    public static void exit() {
        JNIHelper.exitGame();
    }

    /** The login answer from a thread of the host's own, as a real host gives it. */
    public static void loginOnHostThread(int success) throws InterruptedException {
        Thread host = new Thread(() -> JNIHelper.onLoginCallBack(success), "host");
        host.start();
        host.join();
    }
}
