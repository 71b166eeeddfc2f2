package com.qarven;

import com.qarven.util.JNIHelper;

/** Platform account login and payment. */
public final class PlatformSDK {
    static final long LOGIN_DELAY_MS = 200;
    static final long PAY_DELAY_MS = 200;

    private PlatformSDK() {}

    /**
     * Answers from the host's thread a moment later: first the profile, then
     * the game server's endpoint (when games.server.port is set), then success.
     */
    public static void login() {
        HostThread.log("login requested");
        HostThread.later(LOGIN_DELAY_MS, () -> {
            long userId = Long.getLong("games.user.id", 10001L);
            String nickname = System.getProperty("games.user.nickname", "玩家");
            int sex = Integer.getInteger("games.user.sex", 1);
            int jewels = Integer.getInteger("games.user.jewels", 0);
            int platform = Integer.getInteger("games.user.platform", 1);
            JNIHelper.setUserInfo(userId, nickname, sex, jewels, platform);

            String host = System.getProperty("games.server.host", "127.0.0.1");
            int port = Integer.getInteger("games.server.port", 0);
            if (port > 0 && port <= 65535) {
                JNIHelper.setEntries(port, host);
            } else {
                HostThread.log("no game server endpoint: games.server.port is not set");
            }
            JNIHelper.onLoginCallBack(1);
        });
    }

    public static void payPlatform(String orderId, String goodsName, String extra, int fen, int mode) {
        HostThread.log("pay order " + orderId + " (" + goodsName + ", " + fen + " fen, mode " + mode + ", " + extra + ")");
        HostThread.later(PAY_DELAY_MS, () -> PaymentService.complete(orderId));
    }
}
