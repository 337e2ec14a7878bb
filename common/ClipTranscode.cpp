// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A clip's web copy: its video and sound moved into a fresh MP4 as they are, or encoded anew.
// Nothing of the clip's metadata (its location, its maker's notes) is carried over: the new
// file's streams are made from the codecs' parameters alone.
#include <algorithm>

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "ClipInternal.h"
#include "Platform.h"
#include "WebCopy.h"

namespace pictalon {
namespace clip {
namespace {

// The file opened by avio_open is closed first; freeing the context alone would leave it open.
struct TOutputFree {
  void operator()(AVFormatContext* f) const {
    if (f->pb) avio_closep(&f->pb);
    avformat_free_context(f);
  }
};
struct TResamplerFree {
  void operator()(SwrContext* s) const { swr_free(&s); }
};
struct TFifoFree {
  void operator()(AVAudioFifo* f) const { av_audio_fifo_free(f); }
};

// The MP4 being written, its index moved to the front when it is finished.
struct TOutput {
  std::unique_ptr<AVFormatContext, TOutputFree> file;
  // Allocated with the output and reused for every encoded packet; Open reports ENOMEM when the
  // allocation failed.
  TPacket packet{av_packet_alloc()};

  // 0, or FFmpeg's error code.
  int Open(const std::string& path) {
    AVFormatContext* f = nullptr;
    int error = avformat_alloc_output_context2(&f, nullptr, "mp4", path.c_str());
    if (error < 0) return error;
    // Owned before the packet check, so the context is freed on that failure too.
    file.reset(f);
    if (!packet) return AVERROR(ENOMEM);
    error = avio_open(&f->pb, path.c_str(), AVIO_FLAG_WRITE);
    return error < 0 ? error : 0;
  }
  bool Begin() {
    // faststart has the trailer move the index ahead of the media data, so a player can begin
    // before the whole file has arrived.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    // Called once every stream has been added; the muxer may change the streams' time bases here.
    const int error = avformat_write_header(file.get(), &options);
    av_dict_free(&options);
    return error >= 0;
  }
  // Sends frame (null: the end) to encoder and writes what comes out into stream.
  bool Encode(AVCodecContext* encoder, const AVFrame* frame, const AVStream* stream) {
    if (avcodec_send_frame(encoder, frame) < 0) return false;
    int error;
    while ((error = avcodec_receive_packet(encoder, packet.get())) >= 0) {
      packet->stream_index = stream->index;
      // From the encoder's time base to the stream's, which may differ after the header was
      // written.
      av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
      if (av_interleaved_write_frame(file.get(), packet.get()) < 0) return false;
    }
    // EAGAIN means the encoder needs more frames, EOF that a flush is complete; either ends the
    // call without error.
    return error == AVERROR(EAGAIN) || error == AVERROR_EOF;
  }
};

AVStream* StreamFor(AVFormatContext* file, const AVCodecContext* encoder) {
  AVStream* stream = avformat_new_stream(file, nullptr);
  // Parameters are taken from an already opened encoder, so they include what it produced on
  // opening, such as a global header.
  if (!stream || avcodec_parameters_from_context(stream->codecpar, encoder) < 0) return nullptr;
  stream->time_base = encoder->time_base;
  return stream;
}

// Encodes with x264 what the shaper makes of the decoded frames.
struct TVideoPath {
  TCodec decoder, encoder;
  TShaper shaper;
  AVStream* stream = nullptr;
  // Frames handed to the encoder; Transcode treats zero as an undecodable clip.
  std::int64_t frames = 0;

  bool Open(const TOpenClip& clip, TOutput& out, std::int32_t longest) {
    const AVStream* in = clip.input->streams[clip.video];
    decoder = OpenDecoder(in, 0);
    // The upright size fitted to longest and made even for 4:2:0; a fitted 721x1280, say, becomes
    // 720x1280.
    const TPixelSize size = EvenSize(FitLongestSide(clip.info.Upright(), longest));
    if (!decoder || !shaper.Open(decoder.get(), in->time_base, clip.info.rotation, size, AV_PIX_FMT_YUV420P)) return false;
    const AVCodec* x264 = avcodec_find_encoder_by_name("libx264");
    encoder.reset(x264 ? avcodec_alloc_context3(x264) : nullptr);
    if (!encoder) return false;
    encoder->width = size.width;
    encoder->height = size.height;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->sample_aspect_ratio = {1, 1};
    // The shaper's output time base, so shaped frames' timestamps go to the encoder unchanged.
    encoder->time_base = shaper.TimeBase();
    encoder->framerate = av_guess_frame_rate(clip.input.get(), const_cast<AVStream*>(in), nullptr);
    encoder->thread_count = 0;  // x264's own choice from the usable cores
    // MP4 wants codec headers in the stream parameters rather than in the packets.
    if (out.file->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "preset", kClipPreset, 0);
    av_dict_set_int(&options, "crf", kClipCrf, 0);
    const int error = avcodec_open2(encoder.get(), x264, &options);
    av_dict_free(&options);
    return error >= 0 && (stream = StreamFor(out.file.get(), encoder.get()));
  }
  bool Take(TOutput& out, AVFrame* shaped) {
    // Cleared so x264 chooses frame types itself rather than following the decoder's.
    shaped->pict_type = AV_PICTURE_TYPE_NONE;
    ++frames;
    return out.Encode(encoder.get(), shaped, stream);
  }
};

// Decodes the sound, brings it to at most two channels at a rate AAC takes, and encodes it in
// the AAC encoder's frames.
struct TAudioPath {
  TCodec decoder, encoder;
  std::unique_ptr<SwrContext, TResamplerFree> resampler;
  std::unique_ptr<AVAudioFifo, TFifoFree> fifo;
  TFrame converted{av_frame_alloc()}, block{av_frame_alloc()};
  AVStream* stream = nullptr;
  // Samples encoded so far, which is the next block's timestamp in the encoder's 1/rate time base.
  std::int64_t samples = 0;

  bool Open(const TOpenClip& clip, TOutput& out) {
    decoder = OpenDecoder(clip.input->streams[clip.audio], 1);
    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    encoder.reset(aac ? avcodec_alloc_context3(aac) : nullptr);
    if (!decoder || !encoder || !converted || !block) return false;
    // Rates AAC takes; any other decoder rate is encoded at 48000, with the resampler converting.
    static const int kRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000};
    const int rate = decoder->sample_rate;
    encoder->sample_rate = std::find(std::begin(kRates), std::end(kRates), rate) != std::end(kRates) ? rate : 48000;
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    // More than two channels are mixed down by the resampler; one channel stays one.
    av_channel_layout_default(&encoder->ch_layout, std::min(decoder->ch_layout.nb_channels, 2));
    encoder->bit_rate = kClipAudioBitRate;
    encoder->time_base = {1, encoder->sample_rate};
    if (out.file->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(encoder.get(), aac, nullptr) < 0 || !(stream = StreamFor(out.file.get(), encoder.get())))
      return false;
    // The source is taken as the default layout for the decoder's channel count, not its stated
    // layout.
    AVChannelLayout from{};
    av_channel_layout_default(&from, decoder->ch_layout.nb_channels);
    SwrContext* s = nullptr;
    const int error = swr_alloc_set_opts2(&s, &encoder->ch_layout, encoder->sample_fmt, encoder->sample_rate, &from,
                                          decoder->sample_fmt, rate, 0, nullptr);
    resampler.reset(s);
    // Holds resampled samples until a whole encoder frame is there; it grows as it is written.
    fifo.reset(av_audio_fifo_alloc(encoder->sample_fmt, encoder->ch_layout.nb_channels, 1));
    return error >= 0 && swr_init(s) >= 0 && fifo;
  }
  // Resamples frame (null: the end) into the queue and encodes every whole block (at the end, the rest).
  bool Take(TOutput& out, const AVFrame* frame) {
    // converted is described afresh on each call by the encoder's format, so swr_convert_frame
    // allocates its buffers.
    av_frame_unref(converted.get());
    converted->sample_rate = encoder->sample_rate;
    converted->format = encoder->sample_fmt;
    if (av_channel_layout_copy(&converted->ch_layout, &encoder->ch_layout) < 0) return false;
    AVFrame* in = frame ? const_cast<AVFrame*>(frame) : nullptr;
    if (frame && (frame->ch_layout.nb_channels != decoder->ch_layout.nb_channels || frame->sample_rate != decoder->sample_rate))
      return true;  // a change of format midway is left out
    // A null in drains what the resampler still holds.
    if (swr_convert_frame(resampler.get(), converted.get(), in) < 0) return false;
    if (converted->nb_samples > 0 &&
        av_audio_fifo_write(fifo.get(), reinterpret_cast<void**>(converted->data), converted->nb_samples) < 0)
      return false;
    // The AAC encoder fixes frame_size on opening; 1024 is used only if it left it at 0.
    const int size = encoder->frame_size > 0 ? encoder->frame_size : 1024;
    // With 2500 samples queued and size 1024, two blocks go out and 452 wait; at the end (frame
    // null) those 452 make one short last block.
    while (av_audio_fifo_size(fifo.get()) >= size || (!frame && av_audio_fifo_size(fifo.get()) > 0)) {
      av_frame_unref(block.get());
      block->nb_samples = std::min(size, av_audio_fifo_size(fifo.get()));
      block->format = encoder->sample_fmt;
      block->sample_rate = encoder->sample_rate;
      if (av_channel_layout_copy(&block->ch_layout, &encoder->ch_layout) < 0 || av_frame_get_buffer(block.get(), 0) < 0 ||
          av_audio_fifo_read(fifo.get(), reinterpret_cast<void**>(block->data), block->nb_samples) < 0)
        return false;
      // Timestamps count samples: after two blocks of 1024, the third gets pts 2048.
      block->pts = samples;
      samples += block->nb_samples;
      if (!out.Encode(encoder.get(), block.get(), stream)) return false;
    }
    // Only at the end is the encoder flushed.
    return frame || out.Encode(encoder.get(), nullptr, stream);
  }
};

// The whole clip encoded anew. False on a failure (reason set) or a stop (reason empty).
bool Transcode(TOpenClip& clip, TOutput& out, std::int32_t longest, const TClipStop& stop, TMessage& reason) {
  TVideoPath video;
  TAudioPath audio;
  // The audio path opens only for a clip with sound; the header is written after both streams
  // exist.
  if (!video.Open(clip, out, longest) || (clip.info.sound && !audio.Open(clip, out)) || !out.Begin())
    return reason = Reason(TFault::NotDecodable), false;
  const bool sound = clip.info.sound;
  TFrame frame(av_frame_alloc()), shaped(av_frame_alloc());
  TPacket packet(av_packet_alloc());
  if (!frame || !shaped || !packet) return reason = Reason(TFault::OutOfMemory), false;
  // Video goes decoder, shaper, encoder; sound goes decoder, resampler and queue, encoder.
  const auto encodeVideo = [&](AVFrame* f) { return video.Take(out, f); };
  const auto shapeVideo = [&](AVFrame* f) { return video.shaper.Shape(f, shaped.get(), encodeVideo); };
  const auto encodeAudio = [&](AVFrame* f) { return audio.Take(out, f); };
  bool ok = true;
  int read = 0;
  while (ok && (read = av_read_frame(clip.input.get(), packet.get())) >= 0) {
    if (packet->stream_index == clip.video) ok = Decode(video.decoder.get(), packet.get(), frame.get(), shapeVideo);
    else if (sound && packet->stream_index == clip.audio) ok = Decode(audio.decoder.get(), packet.get(), frame.get(), encodeAudio);
    av_packet_unref(packet.get());
    // A stop returns false with reason untouched.
    if (stop && stop()) return false;
  }
  // The read must have ended at EOF; then each stage is flushed in turn, decoder, shaper, encoder,
  // so frames held in one reach the next.
  ok = ok && (read == AVERROR_EOF) && Decode(video.decoder.get(), nullptr, frame.get(), shapeVideo) &&
       video.shaper.Shape(nullptr, shaped.get(), encodeVideo) && out.Encode(video.encoder.get(), nullptr, video.stream);
  // Sound is flushed after the video, in the same way.
  if (ok && sound) ok = Decode(audio.decoder.get(), nullptr, frame.get(), encodeAudio) && audio.Take(out, nullptr);
  // A clip that yields no video frame at all is counted undecodable.
  if (!ok || video.frames == 0 || av_write_trailer(out.file.get()) < 0)
    return reason = Reason(TFault::NotDecodable), false;
  return true;
}

// The clip's video and sound packets moved as they are into out.
bool Remux(TOpenClip& clip, TOutput& out, const TClipStop& stop, TMessage& reason) {
  AVFormatContext* in = clip.input.get();
  // Slot 0 is the video and slot 1 the sound; -1 leaves a slot empty.
  int map[2] = {clip.video, clip.audio};
  AVStream* to[2] = {nullptr, nullptr};
  for (int i = 0; i < 2; ++i) {
    if (map[i] < 0) continue;
    to[i] = avformat_new_stream(out.file.get(), nullptr);
    if (!to[i] || avcodec_parameters_copy(to[i]->codecpar, in->streams[map[i]]->codecpar) < 0)
      return reason = Reason(TFault::OutOfMemory), false;
    // Cleared so the MP4 muxer picks its own tag for the codec instead of the source file's.
    to[i]->codecpar->codec_tag = 0;
    // A starting value; Begin may change it, which is why packets are rescaled to it afterwards.
    to[i]->time_base = in->streams[map[i]]->time_base;
  }
  if (!out.Begin()) return reason = Reason(TFault::NotDecodable), false;
  AVPacket* packet = out.packet.get();
  int read = 0;
  while ((read = av_read_frame(in, packet)) >= 0) {
    // Packets of any other stream are dropped.
    const int i = packet->stream_index == map[0] ? 0 : map[1] >= 0 && packet->stream_index == map[1] ? 1 : -1;
    bool ok = true;
    if (i >= 0) {
      av_packet_rescale_ts(packet, in->streams[map[i]]->time_base, to[i]->time_base);
      packet->stream_index = to[i]->index;
      // The byte position in the clip means nothing in the new file.
      packet->pos = -1;
      ok = av_interleaved_write_frame(out.file.get(), packet) >= 0;
    }
    av_packet_unref(packet);
    if (!ok) return reason = Reason(TFault::NotDecodable), false;
    if (stop && stop()) return false;
  }
  if (read != AVERROR_EOF || av_write_trailer(out.file.get()) < 0)
    return reason = Reason(TFault::NotDecodable), false;
  return true;
}

}  // namespace
}  // namespace clip

bool MakeClipCopy(const std::string& path, const std::string& copyPath, std::int32_t longest, TMessage& reason,
                  const TClipStop& stop) {
  using namespace clip;
  TOpenClip clip;
  if (!OpenClip(path, clip, reason)) return false;
  const TPixelSize upright = clip.info.Upright();
  // Copied as it is only when playable (H.264 4:2:0, upright, AAC or silent, within
  // kClipLongestSide) and no longer than longest; a playable 1920x1080 clip with longest 1280 is
  // encoded anew.
  const bool asItIs = clip.info.playable && std::max(upright.width, upright.height) <= longest;
  return WriteThroughTemporary(
      copyPath,
      [&](const std::string& temporary) {
        TOutput out;
        // This failure writes its own reason and returns false, which WriteThroughTemporary leaves
        // as it is.
        if (const int error = out.Open(temporary); error < 0) {
          char text[AV_ERROR_MAX_STRING_SIZE] = "";
          av_strerror(error, text, sizeof text);
          reason = TMessage(PICTALON_TRANSLATABLE("pictalon::TMessage", "Cannot write %1: %2"), copyPath, text);
          return false;
        }
        // Both set reason themselves on a failure and leave it as it is on a stop.
        return asItIs ? Remux(clip, out, stop, reason) : Transcode(clip, out, longest, stop, reason);
      },
      reason);
}

}  // namespace pictalon
