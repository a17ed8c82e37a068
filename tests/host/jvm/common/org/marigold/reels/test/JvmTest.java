package org.marigold.reels.test;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.stream.Stream;

import org.marigold.reels.AppActivity;
import org.marigold.reels.GameLib;
import org.marigold.reels.QWBoxActivity;

/**
 * Boots the game library in this JVM through its native entry points and checks
 * every host call and callback across the boundary.
 *
 *   java -Djava.library.path=DIR -cp JAR org.marigold.reels.test.JvmTest full|sparse SCRATCH_DIR
 *
 * "full" runs against an AppActivity with every method, "sparse" against one
 * that lacks some and throws from one. Exit status 0 when every check held.
 */
public final class JvmTest {
    static final String APPLOVIN_KEY =
        "Tq3-Lr_8wXz0aBcDeFgHiJkLmNoPqRsTuVwXyZ0123456789-_abcdefghijklmnopqrstuvwxyzABCDEFGH";
    static final String STARTAPP_ID = "204517839";
    static final int THREADS = 10;
    static final int ROUNDS = 100;

    static int checks = 0;
    static final List<String> failures = new ArrayList<>();
    static boolean full;

    public static void main(String[] args) throws Exception {
        full = args[0].equals("full");
        Path dir = Files.createTempDirectory(Paths.get(args[1]), "jvm-" + args[0] + "-");
        try {
            Path settings = dir.resolve("game.conf");
            Files.write(settings, ("ads.applovin_sdk_key = " + APPLOVIN_KEY + "\n"
                                   + "ads.startapp_app_id = " + STARTAPP_ID + "\n"
                                   + "server.base_url = http://127.0.0.1:9\n"
                                   + "links.store_host = https://store.example\n").getBytes(StandardCharsets.UTF_8));
            System.loadLibrary("marigold_jvmtest");

            check("the game starts", GameLib.nativeInit(1136, 640, "", dir.toString(), settings.toString()));
            GameLib.nativeStep(3);
            equal("the natives run on the game thread", Probe.call("thread"), "game");

            if (full) fullHost(); else sparseHost();
            links();
            volumeAndShareCallbacks();
            adCallbacks();
            input();
            tenThreads();
            lifecycle();

            GameLib.nativeShutdown();
            check("a new start after shutdown", GameLib.nativeInit(1136, 640, "", dir.toString(), settings.toString()));
            GameLib.nativeStep(2);
            check("the store kept the review visit", Probe.call("state").contains("review=1"));
            GameLib.nativeShutdown();
        } finally {
            deleteTree(dir);
        }
        System.out.println("JvmTest " + args[0] + ": " + checks + " checks, " + failures.size() + " failed");
        for (String f : failures) System.out.println("  FAILED: " + f);
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    // --- host calls ------------------------------------------------------------

    static void fullHost() {
        hostCall("uniqueId", "java-device-1", "getUniqueID");
        AppActivity.uniqueId = "";
        hostCall("uniqueId", "", "getUniqueID");
        AppActivity.uniqueId = "id-\u0434\u0435\u0432 \uD83C\uDFB0";  // Cyrillic and a character past the BMP
        hostCall("uniqueId", AppActivity.uniqueId, "getUniqueID");
        AppActivity.uniqueId = "java-device-1";

        hostCall("exitDialog", "ok", "showExitPop");
        String share = "Spin with me \uD83C\uDF40 https://store.example/store/apps/details?id=org.marigold.reels";
        hostCall("share " + share, "ok", "showLoadingBar", "sharePhoto:" + share);
        hostCall("host checkAPP", "called", "checkAPP");
        AppActivity.interstitialShown = true;
        hostCall("host showAdmobInterstitial", "true", "showAdmobInterstitial");
        AppActivity.interstitialShown = false;
        hostCall("host showAdmobInterstitial", "false", "showAdmobInterstitial");
        AppActivity.rewardShown = true;
        hostCall("host showAdmobRewardAd", "true", "showAdmobRewardAd");
        AppActivity.rewardShown = false;
        hostCall("host showAdmobRewardAd", "false", "showAdmobRewardAd");
        hostCall("host ShowAdmobBannerAdShow", "called", "ShowAdmobBannerAdShow");
        hostCall("host HideAdmobBannerAdShow", "called", "HideAdmobBannerAdShow");
        hostCall("host showNetworkErrorMessage", "called", "showNetworkErrorMessage");
        hostCall("host showLoadingBar", "called", "showLoadingBar");

        Probe.call("opener true");
        AppActivity.connected = true;
        hostCall("moreApps", "ok", "isConnected");
        AppActivity.connected = false;
        hostCall("moreApps", "ok", "isConnected", "showNetworkErrorMessage");
    }

    static void sparseHost() {
        hostCall("uniqueId", "", new String[0]);
        hostCall("host getUniqueID", "missing");
        hostCall("host isConnected", "missing");
        hostCall("host checkAPP", "missing");
        hostCall("host showAdmobRewardAd", "missing");
        hostCall("exitDialog", "ok", "showExitPop");
        // sharePhoto(CharSequence) is not sharePhoto(String): skipped.
        hostCall("share hello", "ok", "showLoadingBar");
        // A method that throws: the exception is cleared, the result not used,
        // and the next call works.
        hostCall("host showAdmobInterstitial", "missing", "showAdmobInterstitial");
        hostCall("host ShowAdmobBannerAdShow", "called", "ShowAdmobBannerAdShow");
        // Without isConnected the device counts as offline.
        Probe.call("opener true");
        hostCall("moreApps", "ok", "showNetworkErrorMessage");
    }

    static void links() {
        Probe.call("set review 0");
        Probe.call("opener false");
        Probe.call("rate");
        Probe.call("contact");
        check("no link opened leaves isReviewCancle", Probe.call("state").contains("review=0"));
        Probe.call("opener true");
        Probe.call("rate");
        check("an opened store page records the visit", Probe.call("state").contains("review=1"));
    }

    // --- callbacks -------------------------------------------------------------

    static void volumeAndShareCallbacks() {
        // {music switch, sound switch, after volumeOn}
        String[][] cases = {
            {"1", "1", "music=0.300 effects=0.500"},
            {"0", "1", "music=0.000 effects=0.500"},
            {"1", "0", "music=0.300 effects=0.001"},
            {"0", "0", "music=0.000 effects=0.001"},
        };
        for (int i = 0; i < cases.length; ++i) {
            String[] c = cases[i];
            Probe.call("set music " + c[0]);
            Probe.call("set sound " + c[1]);
            if (i % 2 == 0) QWBoxActivity.volumeOff(); else AppActivity.volumeOff();
            GameLib.nativeStep(1);
            stateStarts("volumeOff, music " + c[0] + " sound " + c[1], "music=0.000 effects=0.001");
            if (i % 2 == 0) QWBoxActivity.volumeOn(); else AppActivity.volumeOn();
            GameLib.nativeStep(1);
            stateStarts("volumeOn, music " + c[0] + " sound " + c[1], c[2]);
        }
        Probe.call("set music 1");
        Probe.call("set sound 1");

        Probe.call("set share 1");
        AppActivity.saveShareCallback();
        check("saveShareCallback waits for the game thread's frame", Probe.call("state").contains("share=1"));
        GameLib.nativeStep(1);
        check("saveShareCallback clears isShareRunning", Probe.call("state").contains("share=0"));
    }

    static void adCallbacks() {
        String[] names = {"rewardAdSuccessCallback", "rewardAdFailedCallback", "rewardAdClose", "whenCloseFullAd",
                          "failedToLoadBanner", "resetviewscale", "resetviewscale1"};
        long[] before = new long[names.length];
        for (int i = 0; i < names.length; ++i) before[i] = Long.parseLong(Probe.call("count " + names[i]));
        QWBoxActivity.rewardAdSuccessCallback();
        QWBoxActivity.rewardAdFailedCallback();
        QWBoxActivity.rewardAdClose();
        QWBoxActivity.whenCloseFullAd();
        QWBoxActivity.failedToLoadBanner();
        QWBoxActivity.resetviewscale(100.0f);
        QWBoxActivity.resetviewscale1();
        GameLib.nativeStep(1);
        for (int i = 0; i < names.length; ++i) {
            equal(names[i] + " reaches the game", Probe.call("count " + names[i]), String.valueOf(before[i] + 1));
        }

        // Through the ad mediator's handlers.
        QWBoxActivity.initscale("org.marigold.reels");
        QWBoxActivity.initscale1("al-\u0434 \uD83C\uDFB0\u0000end");
        GameLib.nativeStep(1);
        check("initscale and initscale1 carry their text",
              Probe.call("ads state").endsWith(" package=org.marigold.reels applovin=al-\u0434 \uD83C\uDFB0\u0000end"));
        if (full) {
            AppActivity.rewardShown = true;
            hostCall("ads showRewardAd", "ok", "showAdmobRewardAd");
            check("a reward video on its way", Probe.call("ads state").startsWith("reward=0 "));
            QWBoxActivity.rewardAdSuccessCallback();
            GameLib.nativeStep(1);
            check("rewardAdSuccessCallback earns the reward", Probe.call("ads state").startsWith("reward=1 "));
            hostCall("ads showRewardAd", "ok", "showAdmobRewardAd");
            QWBoxActivity.rewardAdClose();
            GameLib.nativeStep(1);
            check("rewardAdClose ends it without", Probe.call("ads state").startsWith("reward=2 "));
            hostCall("ads showRewardAd", "ok", "showAdmobRewardAd");
            QWBoxActivity.rewardAdFailedCallback();
            GameLib.nativeStep(1);
            check("rewardAdFailedCallback goes on to no network left", Probe.call("ads state").startsWith("reward=2 "));
            AppActivity.rewardShown = false;
        } else {
            // No showAdmobRewardAd: the walk goes on at once and ends without a reward.
            hostCall("ads showRewardAd", "ok");
            check("a host without reward videos", Probe.call("ads state").startsWith("reward=2 "));
        }

        equal("initScaleVal is the AppLovin key", QWBoxActivity.initScaleVal(), APPLOVIN_KEY);
        equal("initStartApp is the StartApp id", QWBoxActivity.initStartApp(), STARTAPP_ID);
    }

    // --- input -------------------------------------------------------------------

    static void input() {
        Probe.call("listen");
        GameLib.nativeTouch(0, 0, 100, 100);
        GameLib.nativeTouch(2, 0, 150, 120);
        GameLib.nativeTouch(1, 0, 200, 140);
        check("the back key is the game's", GameLib.nativeKey(4, true));
        GameLib.nativeKey(4, false);
        check("volume keys are not the game's", !GameLib.nativeKey(24, true));
        GameLib.nativeStep(1);
        equal("touches and the back key arrive in design units",
              Probe.call("events"), "began 100,540;moved 150,520;ended 200,500;pressed back;released back");
    }

    // --- ten threads at once -----------------------------------------------------

    static void tenThreads() throws InterruptedException {
        String[] names = {"rewardAdSuccessCallback", "rewardAdFailedCallback", "rewardAdClose", "whenCloseFullAd",
                          "failedToLoadBanner", "resetviewscale", "resetviewscale1", "initscale", "initscale1",
                          "volumeOff", "volumeOn", "saveShareCallback"};
        // volumeOff and volumeOn come from both activities.
        int[] perRound = {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 1};
        long[] before = new long[names.length];
        for (int i = 0; i < names.length; ++i) before[i] = Long.parseLong(Probe.call("count " + names[i]));

        CountDownLatch go = new CountDownLatch(1);
        AtomicInteger done = new AtomicInteger();
        AtomicInteger badAnswers = new AtomicInteger();
        List<Thread> threads = new ArrayList<>();
        for (int t = 0; t < THREADS; ++t) {
            final int id = t;
            Thread th = new Thread(() -> {
                try {
                    go.await();
                } catch (InterruptedException e) {
                    return;
                }
                for (int r = 0; r < ROUNDS; ++r) {
                    QWBoxActivity.rewardAdSuccessCallback();
                    QWBoxActivity.rewardAdFailedCallback();
                    QWBoxActivity.rewardAdClose();
                    QWBoxActivity.whenCloseFullAd();
                    QWBoxActivity.failedToLoadBanner();
                    QWBoxActivity.resetviewscale(50.0f + r);
                    QWBoxActivity.resetviewscale1();
                    QWBoxActivity.initscale("pkg-" + id + "-" + r);
                    QWBoxActivity.initscale1("al-" + id + "-" + r);
                    QWBoxActivity.volumeOff();
                    QWBoxActivity.volumeOn();
                    AppActivity.volumeOff();
                    AppActivity.volumeOn();
                    AppActivity.saveShareCallback();
                    if (!APPLOVIN_KEY.equals(QWBoxActivity.initScaleVal())) badAnswers.incrementAndGet();
                    if (!STARTAPP_ID.equals(QWBoxActivity.initStartApp())) badAnswers.incrementAndGet();
                }
                done.incrementAndGet();
            }, "ad-sdk-" + t);
            threads.add(th);
            th.start();
        }
        go.countDown();
        // The game keeps running its frames while the callbacks arrive.
        while (done.get() < THREADS) GameLib.nativeStep(1);
        for (Thread th : threads) th.join();
        GameLib.nativeStep(1);
        for (int i = 0; i < names.length; ++i) {
            long expected = before[i] + (long) THREADS * ROUNDS * perRound[i];
            equal(names[i] + " from ten threads, all applied", Probe.call("count " + names[i]),
                  String.valueOf(expected));
        }
        equal("the answers from ten threads", badAnswers.get(), 0);
        stateStarts("volumes after the last volumeOn", "music=0.300 effects=0.500");
        equal("still the game thread", Probe.call("thread"), "game");
    }

    static void lifecycle() {
        GameLib.nativePause();
        stateStarts("background mutes", "music=0.000 effects=0.001");
        GameLib.nativeStep(1);
        GameLib.nativeResume();
        stateStarts("foreground restores", "music=0.300 effects=0.500");
    }

    // --- helpers -------------------------------------------------------------------

    /** Runs a probe command and checks its answer and the AppActivity calls it made. */
    static void hostCall(String command, String answer, String... expectedCalls) {
        Calls.take();
        String got = Probe.call(command);
        equal(command, got, answer);
        equal(command + " calls", Calls.take(), Arrays.asList(expectedCalls));
    }

    static void stateStarts(String what, String prefix) {
        String s = Probe.call("state");
        check(what + ": " + s, s.startsWith(prefix));
    }

    static void check(String what, boolean ok) {
        ++checks;
        if (!ok) failures.add(what);
    }

    static void equal(String what, Object got, Object expected) {
        ++checks;
        if (!expected.equals(got)) failures.add(what + ": got <" + got + ">, expected <" + expected + ">");
    }

    static void deleteTree(Path dir) throws IOException {
        try (Stream<Path> walk = Files.walk(dir)) {
            walk.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
    }
}
