package com.qarven;

import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.TimeUnit;

/** The host's own thread: answers to the library arrive from here, a moment later. */
final class HostThread {
    private static final ScheduledExecutorService EXECUTOR = Executors.newSingleThreadScheduledExecutor(task -> {
        Thread thread = new Thread(task, "host");
        thread.setDaemon(true);
        return thread;
    });

    private HostThread() {}

    static void later(long millis, Runnable task) {
        EXECUTOR.schedule(() -> {
            try {
                task.run();
            } catch (RuntimeException | LinkageError e) {
                log("host task failed: " + e);
            }
        }, millis, TimeUnit.MILLISECONDS);
    }

    static void log(String line) {
        System.out.println("[host] " + line);
    }
}
