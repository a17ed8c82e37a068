package org.marigold.reels;

/**
 * Test double of the ad activity: only its native methods, which the ad SDKs'
 * listeners call on whatever thread they run on.
 */
public final class QWBoxActivity {
    private QWBoxActivity() {}

    public static native void rewardAdSuccessCallback();
    public static native void rewardAdFailedCallback();
    public static native void rewardAdClose();
    public static native void whenCloseFullAd();
    public static native void failedToLoadBanner();
    public static native void resetviewscale(float bannerHeight);
    public static native void resetviewscale1();
    public static native void initscale(String packageName);
    public static native void initscale1(String appLovinId);
    public static native String initScaleVal();
    public static native String initStartApp();
    public static native void volumeOff();
    public static native void volumeOn();
}
