package com.qarven.desktop;

import java.io.IOException;
import java.io.Reader;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.security.SecureRandom;
import java.util.Properties;

/**
 * The desktop player's profile. The login (PlatformSDK) reads it from the
 * games.user.* system properties; when no id is given there, the id and the
 * nickname kept in the data folder's player.properties are used, and that
 * file is made with a new random id on the first run, so that the same player
 * keeps the same jewels on the local server from run to run.
 */
final class PlayerProfile {
    static final String FILE_NAME = "player.properties";
    static final String DEFAULT_NICKNAME = "玩家";
    private static final int MAX_NICKNAME_CHARS = 32;
    // Ids of ten digits: easy to read in the server's log.
    private static final long FIRST_ID = 1_000_000_000L;
    private static final long ID_SPAN = 9_000_000_000L;

    private PlayerProfile() {}

    static Path dataDirectory() {
        String given = System.getProperty("games.data.dir");
        if (given != null && !given.isEmpty()) return Paths.get(given).toAbsolutePath();
        String xdg = System.getenv("XDG_DATA_HOME");
        if (xdg != null && !xdg.isEmpty()) return Paths.get(xdg, "games").toAbsolutePath();
        return Paths.get(System.getProperty("user.home"), ".local", "share", "games").toAbsolutePath();
    }

    /** Sets games.user.id and games.user.nickname from the file unless an id is given. */
    static void provide(Path dataDir) throws IOException {
        if (System.getProperty("games.user.id") != null) return;
        Path file = dataDir.resolve(FILE_NAME);
        Properties kept = new Properties();
        if (Files.isRegularFile(file)) {
            try (Reader in = Files.newBufferedReader(file, StandardCharsets.UTF_8)) {
                kept.load(in);
            } catch (IllegalArgumentException e) {
                System.err.println("launcher: " + file + " is damaged (" + e.getMessage() + "); a new profile is made");
                kept.clear();
            }
        }
        long id = parseId(kept.getProperty("id"));
        String nickname = cleanNickname(kept.getProperty("nickname"));
        if (id <= 0) {
            id = FIRST_ID + Math.floorMod(new SecureRandom().nextLong(), ID_SPAN);
            kept.setProperty("id", Long.toString(id));
            kept.setProperty("nickname", nickname);
            save(file, kept);
        }
        System.setProperty("games.user.id", Long.toString(id));
        if (System.getProperty("games.user.nickname") == null) System.setProperty("games.user.nickname", nickname);
    }

    static long parseId(String text) {
        if (text == null) return 0;
        try {
            long id = Long.parseLong(text.trim());
            return id > 0 ? id : 0;
        } catch (NumberFormatException e) {
            return 0;
        }
    }

    static String cleanNickname(String text) {
        if (text == null) return DEFAULT_NICKNAME;
        String t = text.trim().replaceAll("\\p{Cntrl}", "");
        if (t.isEmpty()) return DEFAULT_NICKNAME;
        return t.codePointCount(0, t.length()) <= MAX_NICKNAME_CHARS ? t : t.substring(0, t.offsetByCodePoints(0, MAX_NICKNAME_CHARS));
    }

    // Written whole and then renamed, so a crash never leaves half a profile.
    private static void save(Path file, Properties kept) throws IOException {
        Files.createDirectories(file.getParent());
        Path temporary = file.resolveSibling(FILE_NAME + ".tmp");
        try (Writer out = Files.newBufferedWriter(temporary, StandardCharsets.UTF_8)) {
            kept.store(out, "The desktop player's profile for the local game server");
        }
        Files.move(temporary, file, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
    }
}
