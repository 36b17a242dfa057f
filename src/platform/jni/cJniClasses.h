#pragma once
// Every name the native library and the app's Java side share: the classes the game calls, the
// class whose natives drive the game, and the methods of the asset reader an app hands in.
// Java names are '/'-separated, as JNI wants them.
class cJniClasses {
public:
    // The app's classes the game calls (looked up once, from the loading thread, at load):
    // the ads bridge, the analytics bridge, the consent bridge, the main activity.
    static const char* const kServiceClasses[];
    static const int kServiceClassCount;

    // The static natives that create and drive the game (registered at load).
    static constexpr const char* kGameNatives = "org/eggcore/app/EggNative";

    // The app's asset reader: any object with these two methods (an AssetManager wrapper).
    //   byte[] read(String path)     the whole file, or null when there is none
    //   boolean isFile(String path)  true for a file that read() can return
    // Paths are relative to the content ("hd/xml/board.xml").
    static constexpr const char* kAssetRead = "read";
    static constexpr const char* kAssetReadSignature = "(Ljava/lang/String;)[B";
    static constexpr const char* kAssetIsFile = "isFile";
    static constexpr const char* kAssetIsFileSignature = "(Ljava/lang/String;)Z";
};
