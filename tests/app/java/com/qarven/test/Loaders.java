package com.qarven.test;

import java.io.File;
import java.net.MalformedURLException;
import java.net.URL;
import java.net.URLClassLoader;

/** Class sets outside the class path, each behind a loader of its own. */
public final class Loaders {
    private Loaders() {}

    /** A loader of the jar that does not see the class path (so not this test host). */
    public static ClassLoader open(String jarPath) throws MalformedURLException {
        URL[] urls = {new File(jarPath).toURI().toURL()};
        return new URLClassLoader(urls, ClassLoader.getPlatformClassLoader());
    }

    public static boolean threadAlive(String name) {
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            if (thread.getName().equals(name) && thread.isAlive()) {
                return true;
            }
        }
        return false;
    }
}
