package com.qarven.desktop;

import com.qarven.engine.Engine;
import java.io.File;
import java.net.URISyntaxException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.security.CodeSource;
import java.util.ArrayList;
import java.util.List;

/**
 * The desktop launcher: plays the game collection on this machine the way the
 * phone's host application runs it.
 *
 * <p>Who does what. This class, on the JVM's main thread: loads libgames.so
 * with System.load (the library's JNI_OnLoad keeps the VM and the class loader
 * of the host classes, so that the library's later calls find them), fills in
 * the player profile, gives the engine its asset folders, calls the engine's
 * start hook ({@link Engine#nativeStart}: the game makes its application
 * object) and runs the frame loop on this thread ({@link Engine#nativeRun}:
 * launch, then frames until the window closes or the given seconds are over).
 * When the loop returns the JVM exits with its result. The host classes
 * (com.qarven.*) answer the library's calls from the host's own thread a
 * moment later: the login gives the profile and the server's endpoint
 * (PlatformSDK), a payment is completed at the server's payment port
 * (PaymentService).
 *
 * <p>System properties:
 * <ul>
 * <li>games.library: absolute path of libgames.so; default: next to this
 *     jar or in the folder above it.
 * <li>games.assets: the asset folders in search order, separated by the
 *     path separator; default: "assets" in the working folder.
 * <li>games.data.dir: the player's data folder; default
 *     $XDG_DATA_HOME/games or ~/.local/share/games.
 * <li>games.server.host, games.server.port: the game server (PlatformSDK).
 * <li>games.pay.port, games.pay.secret.file: the payment port and the file
 *     with the secret shared with the server (PaymentService).
 * <li>games.user.id, games.user.nickname, games.user.jewels: the profile;
 *     without an id, the one kept in the data folder's player.properties
 *     (made on the first run) is used.
 * </ul>
 * Arguments: the frame loop's options (see {@link Engine#nativeRun}), or --help.
 */
public final class Main {
    static final String LIBRARY_NAME = "libgames.so";

    private Main() {}

    public static void main(String[] args) {
        for (String a : args) {
            if (a.equals("--help") || a.equals("-h")) {
                System.out.println(usage());
                return;
            }
        }
        Path library = findLibrary();
        if (library == null) {
            System.err.println("launcher: " + LIBRARY_NAME + " not found; set -Dgames.library=/absolute/path/" + LIBRARY_NAME);
            System.exit(1);
            return;
        }
        try {
            System.load(library.toString());
        } catch (UnsatisfiedLinkError e) {
            System.err.println("launcher: cannot load " + library + ": " + e.getMessage());
            System.exit(1);
            return;
        }

        Path dataDir = PlayerProfile.dataDirectory();
        try {
            PlayerProfile.provide(dataDir);
        } catch (java.io.IOException e) {
            // The game still runs; the login then uses the built-in profile.
            System.err.println("launcher: no player profile in " + dataDir + ": " + e.getMessage());
        }

        Engine.nativeSetSearchPaths(assetFolders());
        Engine.nativeStart();
        int result = Engine.nativeRun(args);
        System.out.flush();
        System.exit(result);
    }

    static String usage() {
        return "usage: java -Dgames.library=... -jar host_classes.jar [options]\n"
            + "  --headless             no window: frames on a clock of their own\n"
            + "  --seconds N            stop after N seconds (0: until the window closes)\n"
            + "  --snapshot FILE        write the last frame to FILE (PNG)\n"
            + "  --snapshot-at T FILE   write the frame at T seconds to FILE\n"
            + "  --scale S              window size as a share of 540 x 960\n"
            + "  --mute                 no sound\n"
            + "System properties: games.library, games.assets, games.data.dir, games.server.host,\n"
            + "games.server.port, games.pay.port, games.pay.secret.file, games.user.id,\n"
            + "games.user.nickname, games.user.jewels.";
    }

    static Path findLibrary() {
        String given = System.getProperty("games.library");
        if (given != null && !given.isEmpty()) {
            Path p = Paths.get(given).toAbsolutePath();
            return Files.isRegularFile(p) ? p : null;
        }
        Path jarFolder = jarFolder();
        if (jarFolder == null) return null;
        Path here = jarFolder.resolve(LIBRARY_NAME);
        if (Files.isRegularFile(here)) return here;
        Path parent = jarFolder.getParent();
        if (parent == null) return null;
        Path above = parent.resolve(LIBRARY_NAME);
        return Files.isRegularFile(above) ? above : null;
    }

    private static Path jarFolder() {
        try {
            CodeSource source = Main.class.getProtectionDomain().getCodeSource();
            if (source == null) return null;
            Path jar = Paths.get(source.getLocation().toURI()).toAbsolutePath();
            return Files.isDirectory(jar) ? jar : jar.getParent();
        } catch (URISyntaxException | SecurityException | IllegalArgumentException e) {
            return null;
        }
    }

    static String[] assetFolders() {
        String given = System.getProperty("games.assets", "assets");
        List<String> folders = new ArrayList<>();
        for (String part : given.split(File.pathSeparator)) {
            if (part.isEmpty()) continue;
            Path p = Paths.get(part).toAbsolutePath().normalize();
            if (!Files.isDirectory(p)) {
                System.err.println("launcher: asset folder " + p + " does not exist; skipped");
                continue;
            }
            folders.add(p.toString() + File.separator);
        }
        return folders.toArray(new String[0]);
    }
}
