#include "host/film.h"

#include <algorithm>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {
constexpr int32_t LargestPicture = 4096;
constexpr size_t SoundQueueLimit = 48000 * 2 * 4;  // samples kept for the mixer (a few seconds)
}  // namespace

struct HostFilm {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  int videoStream = -1, audioStream = -1;
  AVFrame* frame = nullptr;    // the picture shown
  AVFrame* scratch = nullptr;  // decoding target
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  bool havePicture = false, pictureChanged = false;
  bool ended = false, demuxEnded = false;
  std::vector<uint16_t> picture;
  int32_t pictureW = 0, pictureH = 0;
  bool picture555 = false;
  int32_t soundRate = 0, soundChannels = 0;
  std::vector<int16_t> sound;  // interleaved samples not yet taken
  size_t soundRead = 0;
};

namespace {

AVCodecContext* OpenDecoder(AVFormatContext* f, int stream) {
  const AVCodecParameters* par = f->streams[stream]->codecpar;
  const AVCodec* codec = avcodec_find_decoder(par->codec_id);
  if (!codec) return nullptr;
  AVCodecContext* c = avcodec_alloc_context3(codec);
  if (!c) return nullptr;
  if (avcodec_parameters_to_context(c, par) < 0 || avcodec_open2(c, codec, nullptr) < 0) {
    avcodec_free_context(&c);
    return nullptr;
  }
  return c;
}

int64_t Millis(const HostFilm* film, const AVFrame* f) {
  const AVStream* s = film->format->streams[film->videoStream];
  int64_t pts = f->best_effort_timestamp;
  if (pts == AV_NOPTS_VALUE) return 0;
  if (s->start_time != AV_NOPTS_VALUE) pts -= s->start_time;
  return av_rescale_q(pts, s->time_base, AVRational{1, 1000});
}

int64_t FrameDuration(const HostFilm* film) {
  const AVStream* s = film->format->streams[film->videoStream];
  AVRational r = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : s->r_frame_rate;
  if (r.num <= 0 || r.den <= 0) return 66;
  return av_rescale(1000, r.den, r.num);
}

void KeepSound(HostFilm* film, const AVFrame* f) {
  if (!film->resampler || f->nb_samples <= 0) return;
  const int out = swr_get_out_samples(film->resampler, f->nb_samples);
  if (out <= 0) return;
  if (film->soundRead > 0 && film->soundRead * 2 > film->sound.size()) {
    film->sound.erase(film->sound.begin(), film->sound.begin() + ptrdiff_t(film->soundRead));
    film->soundRead = 0;
  }
  const size_t at = film->sound.size();
  film->sound.resize(at + size_t(out) * size_t(film->soundChannels));
  uint8_t* dst = reinterpret_cast<uint8_t*>(film->sound.data() + at);
  const int got = swr_convert(film->resampler, &dst, out, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
  film->sound.resize(at + size_t(got > 0 ? got : 0) * size_t(film->soundChannels));
  // Nobody takes the sound: keep only the latest.
  if (film->sound.size() - film->soundRead > SoundQueueLimit) film->soundRead = film->sound.size() - SoundQueueLimit;
}

void DrainAudio(HostFilm* film) {
  while (avcodec_receive_frame(film->audio, film->scratch) == 0) {
    KeepSound(film, film->scratch);
    av_frame_unref(film->scratch);
  }
}

// The next decoded picture into film->frame; false at the end of the film.
bool NextPicture(HostFilm* film) {
  for (;;) {
    int r = avcodec_receive_frame(film->video, film->scratch);
    if (r == 0) {
      if (film->scratch->width <= 0 || film->scratch->height <= 0 || film->scratch->width > LargestPicture ||
          film->scratch->height > LargestPicture) {
        av_frame_unref(film->scratch);
        continue;
      }
      av_frame_unref(film->frame);
      av_frame_move_ref(film->frame, film->scratch);
      film->havePicture = film->pictureChanged = true;
      return true;
    }
    if (r == AVERROR_EOF) return false;
    if (r != AVERROR(EAGAIN)) return false;
    if (film->demuxEnded) return false;
    r = av_read_frame(film->format, film->packet);
    if (r < 0) {
      film->demuxEnded = true;
      avcodec_send_packet(film->video, nullptr);
      if (film->audio) {
        avcodec_send_packet(film->audio, nullptr);
        DrainAudio(film);
      }
      continue;
    }
    if (film->packet->stream_index == film->videoStream) {
      if (avcodec_send_packet(film->video, film->packet) < 0 && !film->havePicture) {
        // A packet the decoder refuses is skipped.
      }
    } else if (film->audio && film->packet->stream_index == film->audioStream) {
      if (avcodec_send_packet(film->audio, film->packet) == 0) DrainAudio(film);
    }
    av_packet_unref(film->packet);
  }
}

}  // namespace

HostFilm* HostFilmOpen(const char* path) {
  auto* film = new HostFilm;
  av_log_set_level(AV_LOG_QUIET);
  if (avformat_open_input(&film->format, path, nullptr, nullptr) < 0) {
    film->format = nullptr;
    HostFilmClose(film);
    return nullptr;
  }
  if (avformat_find_stream_info(film->format, nullptr) < 0) {
    HostFilmClose(film);
    return nullptr;
  }
  film->videoStream = av_find_best_stream(film->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (film->videoStream < 0) {
    HostFilmClose(film);
    return nullptr;
  }
  film->video = OpenDecoder(film->format, film->videoStream);
  const AVCodecParameters* vp = film->format->streams[film->videoStream]->codecpar;
  if (!film->video || vp->width <= 0 || vp->height <= 0 || vp->width > LargestPicture || vp->height > LargestPicture) {
    HostFilmClose(film);
    return nullptr;
  }
  film->audioStream = av_find_best_stream(film->format, AVMEDIA_TYPE_AUDIO, -1, film->videoStream, nullptr, 0);
  if (film->audioStream >= 0) film->audio = OpenDecoder(film->format, film->audioStream);
  if (film->audio && film->audio->sample_rate > 0 && film->audio->ch_layout.nb_channels > 0) {
    film->soundRate = film->audio->sample_rate;
    film->soundChannels = film->audio->ch_layout.nb_channels >= 2 ? 2 : 1;
    AVChannelLayout out;
    av_channel_layout_default(&out, film->soundChannels);
    if (swr_alloc_set_opts2(&film->resampler, &out, AV_SAMPLE_FMT_S16, film->soundRate, &film->audio->ch_layout,
                            film->audio->sample_fmt, film->audio->sample_rate, 0, nullptr) < 0 ||
        swr_init(film->resampler) < 0) {
      swr_free(&film->resampler);
      film->soundRate = film->soundChannels = 0;
    }
  }
  film->frame = av_frame_alloc();
  film->scratch = av_frame_alloc();
  film->packet = av_packet_alloc();
  if (!film->frame || !film->scratch || !film->packet) {
    HostFilmClose(film);
    return nullptr;
  }
  return film;
}

void HostFilmClose(HostFilm* film) {
  if (!film) return;
  sws_freeContext(film->scaler);
  swr_free(&film->resampler);
  av_frame_free(&film->frame);
  av_frame_free(&film->scratch);
  av_packet_free(&film->packet);
  avcodec_free_context(&film->video);
  avcodec_free_context(&film->audio);
  if (film->format) avformat_close_input(&film->format);
  delete film;
}

int32_t HostFilmWidth(const HostFilm* film) { return film->video->width; }
int32_t HostFilmHeight(const HostFilm* film) { return film->video->height; }

bool HostFilmRewind(HostFilm* film) {
  if (av_seek_frame(film->format, film->videoStream, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
      avformat_seek_file(film->format, -1, INT64_MIN, 0, 0, 0) < 0)
    return false;
  avcodec_flush_buffers(film->video);
  if (film->audio) avcodec_flush_buffers(film->audio);
  film->ended = film->demuxEnded = false;
  film->sound.clear();
  film->soundRead = 0;
  return true;
}

bool HostFilmAdvance(HostFilm* film, uint32_t ms) {
  if (film->ended) return false;
  const int64_t duration = FrameDuration(film);
  bool first = true;
  while (first || Millis(film, film->frame) + duration <= int64_t(ms)) {
    first = false;
    if (!NextPicture(film)) {
      film->ended = true;
      return false;
    }
  }
  return true;
}

const uint16_t* HostFilmPicture(HostFilm* film, int32_t w, int32_t h, bool rgb555) {
  if (!film->havePicture || w <= 0 || h <= 0) return nullptr;
  if (!film->pictureChanged && w == film->pictureW && h == film->pictureH && rgb555 == film->picture555)
    return film->picture.data();
  const AVFrame* f = film->frame;
  // Converted to 24-bit colour at the film's size, then scaled to the nearest
  // pixel and packed by truncation (no dithering, no mixing).
  film->scaler = sws_getCachedContext(film->scaler, f->width, f->height, AVPixelFormat(f->format), f->width,
                                      f->height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
  if (!film->scaler) return nullptr;
  std::vector<uint8_t> rgb(size_t(f->width) * size_t(f->height) * 3);
  uint8_t* dst[4] = {rgb.data(), nullptr, nullptr, nullptr};
  int pitch[4] = {3 * f->width, 0, 0, 0};
  sws_scale(film->scaler, f->data, f->linesize, 0, f->height, dst, pitch);
  film->picture.resize(size_t(w) * size_t(h));
  for (int32_t y = 0; y < h; y++) {
    const uint8_t* row = rgb.data() + size_t(int64_t(y) * f->height / h) * size_t(3 * f->width);
    for (int32_t x = 0; x < w; x++) {
      const uint8_t* p = row + size_t(int64_t(x) * f->width / w) * 3;
      const uint32_t r = p[0], g = p[1], b = p[2];
      film->picture[size_t(y) * size_t(w) + size_t(x)] = rgb555 ? uint16_t((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3))
                                                                : uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    }
  }
  film->pictureW = w;
  film->pictureH = h;
  film->picture555 = rgb555;
  film->pictureChanged = false;
  return film->picture.data();
}

int32_t HostFilmSoundRate(const HostFilm* film) { return film->soundRate; }
int32_t HostFilmSoundChannels(const HostFilm* film) { return film->soundChannels; }

int32_t HostFilmTakeSound(HostFilm* film, int16_t* out, int32_t maxFrames) {
  if (film->soundChannels == 0 || maxFrames <= 0) return 0;
  const size_t ch = size_t(film->soundChannels);
  size_t frames = (film->sound.size() - film->soundRead) / ch;
  if (frames > size_t(maxFrames)) frames = size_t(maxFrames);
  std::copy_n(film->sound.data() + film->soundRead, frames * ch, out);
  film->soundRead += frames * ch;
  return int32_t(frames);
}
