package com.qarven.e2e;

import com.qarven.PaymentService;

/** Completes one order through the desktop host's payment service: exit 0 when the server said OK. */
public final class CompleteOrder {
    private CompleteOrder() {}

    public static void main(String[] args) {
        if (args.length != 1) {
            System.err.println("usage: CompleteOrder ORDER_ID");
            System.exit(2);
        }
        boolean ok = PaymentService.complete(args[0]);
        System.out.flush();
        System.exit(ok ? 0 : 1);
    }
}
