// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A clip's poster: one frame, upright, as a JPEG.
#include "ClipInternal.h"
#include "Platform.h"

namespace pictalon {
namespace clip {
namespace {

// The poster is taken this far in, or from the middle of a shorter clip: the first frames are
// often black or blurred while the phone's camera settles.
constexpr double kPosterAt = 1.0;
// Frames past that point looked at for one that is not black (ten seconds at 25 frames a second).
constexpr int kFramesLookedAt = 250;
// A frame whose brightness (full-range luma, averaged) stays below this is taken for black.
constexpr double kBlack = 24.0;

double Brightness(const AVFrame* frame) {
  std::uint64_t sum = 0;
  for (int y = 0; y < frame->height; ++y) {
    const std::uint8_t* row = frame->data[0] + std::ptrdiff_t(y) * frame->linesize[0];
    for (int x = 0; x < frame->width; ++x) sum += row[x];
  }
  return double(sum) / (double(frame->width) * frame->height);
}

// The frame as JPEG bytes at high quality (the web copies are made from it); empty on failure.
std::string EncodeJpeg(const AVFrame* frame) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
  TCodec encoder(codec ? avcodec_alloc_context3(codec) : nullptr);
  if (!encoder) return "";
  encoder->width = frame->width;
  encoder->height = frame->height;
  encoder->pix_fmt = AV_PIX_FMT_YUVJ420P;
  encoder->time_base = {1, 25};
  encoder->flags |= AV_CODEC_FLAG_QSCALE;
  encoder->global_quality = 2 * FF_QP2LAMBDA;
  TFrame copy(av_frame_clone(frame));
  TPacket packet(av_packet_alloc());
  if (!copy || !packet || avcodec_open2(encoder.get(), codec, nullptr) < 0) return "";
  copy->quality = encoder->global_quality;
  copy->pict_type = AV_PICTURE_TYPE_NONE;
  if (avcodec_send_frame(encoder.get(), copy.get()) < 0 || avcodec_send_frame(encoder.get(), nullptr) < 0 ||
      avcodec_receive_packet(encoder.get(), packet.get()) < 0)
    return "";
  return std::string(reinterpret_cast<const char*>(packet->data), std::size_t(packet->size));
}

// Decodes clip's video from about kPosterAt on into chosen: the first frame there that is not
// black, else the first one there. False when none could be decoded or stop said so.
bool ChooseFrame(TOpenClip& clip, AVFrame* chosen, bool& stopped, const TClipStop& stop) {
  AVStream* stream = clip.input->streams[clip.video];
  TCodec decoder = OpenDecoder(stream, 0);
  TShaper shaper;
  TFrame frame(av_frame_alloc()), shaped(av_frame_alloc());
  TPacket packet(av_packet_alloc());
  if (!decoder || !frame || !shaped || !packet ||
      !shaper.Open(decoder.get(), stream->time_base, clip.info.rotation, clip.info.Upright(), AV_PIX_FMT_YUVJ420P))
    return false;
  const double at = clip.info.seconds >= 2 * kPosterAt ? kPosterAt : clip.info.seconds / 2;
  const std::int64_t from = std::int64_t(at / av_q2d(stream->time_base)) + (stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0);
  if (at > 0) av_seek_frame(clip.input.get(), clip.video, from, AVSEEK_FLAG_BACKWARD);  // else from the start
  int looked = 0;
  bool found = false;
  const auto take = [&](AVFrame* out) {
    if (!chosen->data[0] && av_frame_ref(chosen, out) < 0) return false;
    if (Brightness(out) < kBlack && ++looked < kFramesLookedAt) return true;
    if (chosen->data[0] != out->data[0]) {
      av_frame_unref(chosen);
      if (av_frame_ref(chosen, out) < 0) return false;
    }
    return !(found = true);
  };
  const auto decoded = [&](AVFrame* f) {
    const std::int64_t pts = f->best_effort_timestamp;
    if (pts != AV_NOPTS_VALUE && pts < from && at > 0) return true;  // before the point, after a seek to a key frame
    return shaper.Shape(f, shaped.get(), take);
  };
  bool ok = true;
  while (ok && !found && av_read_frame(clip.input.get(), packet.get()) >= 0) {
    if (packet->stream_index == clip.video) ok = Decode(decoder.get(), packet.get(), frame.get(), decoded);
    av_packet_unref(packet.get());
    if (stop && stop()) return !(stopped = true);
  }
  if (!found) Decode(decoder.get(), nullptr, frame.get(), decoded);
  return chosen->data[0] != nullptr;
}

}  // namespace
}  // namespace clip

bool ClipPosterJpeg(const std::string& path, std::string& jpeg, TMessage& reason, const TClipStop& stop) {
  using namespace clip;
  TOpenClip clip;
  if (!OpenClip(path, clip, reason)) return false;
  TFrame chosen(av_frame_alloc());
  bool stopped = false;
  if (!chosen || !ChooseFrame(clip, chosen.get(), stopped, stop)) {
    if (!stopped) reason = Reason(TFault::NotDecodable);
    return false;
  }
  jpeg = EncodeJpeg(chosen.get());
  if (jpeg.empty()) return reason = Reason(TFault::NotDecodable), false;
  return true;
}

bool MakeClipPoster(const std::string& path, const std::string& posterPath, TMessage& reason, const TClipStop& stop) {
  std::string jpeg, error;
  if (!ClipPosterJpeg(path, jpeg, reason, stop)) return false;
  if (ReplaceFileAtomic(posterPath, jpeg, &error)) return true;
  reason = TMessage(PICTALON_TRANSLATABLE("pictalon::TMessage", "Cannot write %1: %2"), posterPath, error);
  return false;
}

}  // namespace pictalon
