#pragma once
// A sound description read from XML: a file, music track or sound effect, looping or not,
// and the channel of its last start. Music goes through the music controller's cross-fades.
#include <string>

class cXmlNode;

class cMusic {
public:
    cMusic() = default;
    virtual ~cMusic() = default;

    // Reads the child "Sound" ("file", "music", "loop"); false and nothing changed without it.
    virtual bool loadXML(cXmlNode* element);

    // Music: starts silent and hands the channel to the controller, unless music is off or
    // this channel is still under the controller's care. Effect: starts at full volume when
    // sound is on, a looping effect only when it is not already started.
    void Play();
    // Music: every music track fades out. Effect: stops the channel if it is playing.
    void Stop();
    // Started and not stopped through this object (the audio engine is not asked).
    bool isPlaying() const { return channel >= 0; }

    // For callers that run several copies and keep the channels themselves.
    int ManualPlay(bool loopIt);
    bool ManualStop(int ch);
    // Negative volumes become 0; there is no upper clamp.
    void Manual_setVolume(int ch, float volume);

    std::string file;
    bool music = false;
    bool loop = false;
    int channel = -1;
};
