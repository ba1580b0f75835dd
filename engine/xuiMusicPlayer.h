// Plays one of its tracks at a time, by name: the old track fades out
// completely, then the new one fades in from silence. The ends of the fades
// arrive on the audio thread; all track state is kept under audioLock.
#pragma once

#include <string>
#include <vector>

#include "engine/xuiResource.h"

namespace kel {

class xuiAudioStream;
class xuiMusicTrack;

class xuiMusicPlayer : public xuiResource {
public:
    xuiMusicPlayer();
    // Drops its pending callbacks and lets go of its tracks.
    ~xuiMusicPlayer() override;
    xuiMusicPlayer(const xuiMusicPlayer&) = delete;
    xuiMusicPlayer& operator=(const xuiMusicPlayer&) = delete;

    // Switches to the first track of that name; unknown names do nothing,
    // and a request while another track waits to fade in is dropped.
    void playTrack(const std::u16string& name);
    // Queues a track (nothing when one is queued); starts it at once when
    // nothing is fading out.
    void queueTrack(xuiMusicTrack* track);
    // When no track is fading out: the current track fades out over the
    // fade-out interval and stops (the current track stays set until then).
    void fadeOutCurrentTrack();
    // The current track fades to silence and pauses; resume fades it back in
    // where it stopped.
    void pause();
    void resume();

    // End-of-slide callbacks (owner: the player).
    static void onFadeOutDone(void* player, xuiAudioStream* stream);
    static void onFadeInDone(void* player, xuiAudioStream* stream);
    static void onPauseFadeDone(void* player, xuiAudioStream* stream);

    // Appends in document order; a track moves here from another player.
    void addTrack(xuiMusicTrack* track);
    void removeTrack(xuiMusicTrack* track);
    std::vector<xuiMusicTrack*> getTracks() const;

    xuiMusicTrack* getCurrentTrack() const;
    xuiMusicTrack* getQueuedTrack() const;
    xuiMusicTrack* getFadingOutTrack() const;

    // Seconds.
    float getCrossFadeInterval() const;
    void setCrossFadeInterval(float seconds);  // kept, has no effect
    float getFadeInInterval() const;
    void setFadeInInterval(float seconds);
    float getFadeOutInterval() const;
    void setFadeOutInterval(float seconds);

private:
    // The steps of the callbacks and of playTrack; caller holds audioLock.
    void beginFadeOut();
    void startQueued();
    void fadeOutDone();
    void fadeInDone();
    void pauseFadeDone(xuiAudioStream* stream);

    std::vector<xuiMusicTrack*> tracks_;  // not owned
    float crossFadeInterval_ = 0.0f;
    float fadeInInterval_ = 0.0f;
    float fadeOutInterval_ = 0.0f;
    xuiMusicTrack* current_ = nullptr;
    xuiMusicTrack* queued_ = nullptr;
    xuiMusicTrack* fadingOut_ = nullptr;
};

}  // namespace kel
