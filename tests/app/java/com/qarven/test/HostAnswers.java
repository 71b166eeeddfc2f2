package com.qarven.test;

import com.qarven.util.JNIHelper;

/** The host's answers as a real host gives them: from a thread of its own. */
public final class HostAnswers {
    private HostAnswers() {}

    private static void onHostThread(Runnable task) throws InterruptedException {
        Thread host = new Thread(task, "host");
        host.start();
        host.join();
    }

    /** A login: the server endpoint on the loopback, the profile, then the answer. */
    public static void login(int port, int success) throws InterruptedException {
        onHostThread(() -> {
            JNIHelper.setEntries(port, "127.0.0.1");
            JNIHelper.setUserInfo(4242L, "测试", 1, 88, 2);
            JNIHelper.onLoginCallBack(success);
        });
    }

    /** Network changes with the states 1 .. count, in order. */
    public static void networkChanges(int count) throws InterruptedException {
        onHostThread(() -> {
            for (int i = 1; i <= count; i++) {
                JNIHelper.onNetworkStateChanged(i);
            }
        });
    }
}
