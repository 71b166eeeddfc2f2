package com.qarven;

/**
 * The payment side: completes an order the player paid. The local game server
 * will take the completion from here; for now it is logged.
 */
public final class PaymentService {
    private PaymentService() {}

    public static void complete(String orderId) {
        HostThread.log("payment completed for order " + orderId);
    }
}
