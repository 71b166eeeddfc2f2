package com.qarven;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.net.Socket;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.security.GeneralSecurityException;
import java.util.Arrays;
import javax.crypto.Mac;
import javax.crypto.spec.SecretKeySpec;

/**
 * The payment side: completes an order the player paid. It connects to the
 * local game server's payment port (system property games.pay.port) on the
 * loopback address and sends one line, "COMPLETE <order> <mac>", where the mac
 * is the hex HMAC-SHA256 of the order id under the secret kept in the file
 * named by games.pay.secret.file (trailing white space is not part of the
 * secret). The server's one-line answer is logged; the secret never is.
 */
public final class PaymentService {
    static final int CONNECT_TIMEOUT_MS = 3000;
    static final int ANSWER_TIMEOUT_MS = 5000;
    private static final int MAX_ORDER_ID = 64;
    private static final int MAX_SECRET_BYTES = 4096;
    private static final int MAX_ANSWER_CHARS = 200;

    private PaymentService() {}

    /** Sends the completion; true when the server answered "OK". */
    public static boolean complete(String orderId) {
        if (!plausibleOrderId(orderId)) {
            HostThread.log("payment: refused an order id that is not 1 to " + MAX_ORDER_ID + " letters, digits, '-' or '_'");
            return false;
        }
        Integer port = Integer.getInteger("games.pay.port");
        if (port == null || port <= 0 || port > 65535) {
            HostThread.log("payment: no payment port (games.pay.port); order " + orderId + " not completed");
            return false;
        }
        String secretFile = System.getProperty("games.pay.secret.file");
        if (secretFile == null || secretFile.isEmpty()) {
            HostThread.log("payment: no secret file (games.pay.secret.file); order " + orderId + " not completed");
            return false;
        }
        byte[] secret;
        try {
            secret = readSecret(Paths.get(secretFile));
        } catch (IOException e) {
            HostThread.log("payment: cannot read the secret file " + secretFile + ": " + e.getMessage());
            return false;
        }
        try {
            String line = "COMPLETE " + orderId + " " + hmacHex(secret, orderId) + "\n";
            String answer = send(port, line);
            HostThread.log("payment: order " + orderId + ": " + answer);
            return answer.startsWith("OK");
        } catch (IOException e) {
            HostThread.log("payment: order " + orderId + " not completed: " + e.getMessage());
            return false;
        } catch (GeneralSecurityException e) {
            HostThread.log("payment: no HmacSHA256 here: " + e.getMessage());
            return false;
        } finally {
            Arrays.fill(secret, (byte) 0);
        }
    }

    static boolean plausibleOrderId(String id) {
        if (id == null || id.isEmpty() || id.length() > MAX_ORDER_ID) return false;
        for (int i = 0; i < id.length(); i++) {
            char c = id.charAt(i);
            boolean ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
            if (!ok) return false;
        }
        return true;
    }

    static byte[] readSecret(Path file) throws IOException {
        if (Files.size(file) > MAX_SECRET_BYTES + 2) throw new IOException("longer than " + MAX_SECRET_BYTES + " bytes");
        byte[] bytes = Files.readAllBytes(file);
        int end = bytes.length;
        while (end > 0 && (bytes[end - 1] == '\n' || bytes[end - 1] == '\r' || bytes[end - 1] == ' ' || bytes[end - 1] == '\t')) end--;
        if (end == 0) throw new IOException("empty");
        if (end > MAX_SECRET_BYTES) throw new IOException("longer than " + MAX_SECRET_BYTES + " bytes");
        byte[] secret = Arrays.copyOf(bytes, end);
        Arrays.fill(bytes, (byte) 0);
        return secret;
    }

    static String hmacHex(byte[] secret, String message) throws GeneralSecurityException {
        Mac mac = Mac.getInstance("HmacSHA256");
        mac.init(new SecretKeySpec(secret, "HmacSHA256"));
        byte[] digest = mac.doFinal(message.getBytes(StandardCharsets.UTF_8));
        StringBuilder hex = new StringBuilder(digest.length * 2);
        for (byte b : digest) hex.append(String.format("%02x", b & 0xff));
        return hex.toString();
    }

    // One line out, one line back, on the loopback address only.
    private static String send(int port, String line) throws IOException {
        try (Socket socket = new Socket()) {
            socket.connect(new InetSocketAddress(InetAddress.getLoopbackAddress(), port), CONNECT_TIMEOUT_MS);
            socket.setSoTimeout(ANSWER_TIMEOUT_MS);
            OutputStream out = socket.getOutputStream();
            out.write(line.getBytes(StandardCharsets.US_ASCII));
            out.flush();
            BufferedReader in = new BufferedReader(new InputStreamReader(socket.getInputStream(), StandardCharsets.UTF_8));
            String answer = in.readLine();
            if (answer == null) throw new IOException("the payment port closed without an answer");
            return answer.length() > MAX_ANSWER_CHARS ? answer.substring(0, MAX_ANSWER_CHARS) + "..." : answer;
        }
    }
}
