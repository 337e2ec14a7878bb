// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A clip's frames: decoded, turned upright and scaled by a filter graph; and the atomic write of
// what is made of them.

#include <cstdio>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/pixdesc.h>
}

#include "ClipInternal.h"
#include "Platform.h"

namespace pictalon::clip {

// Finds the stream's decoder, fills a context from the stream's parameters and opens it; any
// failure returns null and the owner frees the half-made context.
TCodec OpenDecoder(const AVStream* stream, int threads) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) return nullptr;
  TCodec decoder(avcodec_alloc_context3(codec));
  if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0) return nullptr;
  // Timestamps come back in the stream's time base, the one ChooseFrame's seek point and the
  // shaper's source are given.
  decoder->pkt_timebase = stream->time_base;
  decoder->thread_count = threads;
  // Frames larger than the limit OpenClip checks the stream against are refused by the decoder as
  // well.
  decoder->max_pixels = std::int64_t(kMaxClipPixels);
  if (avcodec_open2(decoder.get(), codec, nullptr) < 0) return nullptr;
  return decoder;
}

bool Decode(AVCodecContext* decoder, const AVPacket* packet, AVFrame* frame, const std::function<bool(AVFrame*)>& take) {
  int error = avcodec_send_packet(decoder, packet);
  if (error == AVERROR_INVALIDDATA) return true;  // a damaged packet is passed over, as players do
  if (error < 0 && error != AVERROR_EOF) return false;
  // A packet may yield several frames or none; each is released after take, so the same frame can
  // be reused for the next.
  while ((error = avcodec_receive_frame(decoder, frame)) >= 0) {
    const bool going = take(frame);
    av_frame_unref(frame);
    if (!going) return false;
  }
  // EAGAIN means the decoder wants the next packet, EOF that a flush with a null packet is
  // complete; both end the call without error.
  return error == AVERROR(EAGAIN) || error == AVERROR_EOF;
}

// Clearing the lowest bit rounds down to even: 1921x1081 gives 1920x1080, and 1x1 gives 2x2.
TPixelSize EvenSize(TPixelSize size) {
  return {std::max(2, size.width & ~1), std::max(2, size.height & ~1)};
}

bool TShaper::Open(const AVCodecContext* decoder, AVRational timeBase, int rotation, TPixelSize size,
                   AVPixelFormat format) {
  graph_.reset(avfilter_graph_alloc());
  if (!graph_) return false;
  graph_->nb_threads = 1;  // the decoder and the encoder have the cores
  char source[256];
  // A sample aspect of 0/x, unknown, is passed as square pixels.
  const AVRational aspect = decoder->sample_aspect_ratio.num > 0 ? decoder->sample_aspect_ratio : AVRational{1, 1};
  // The buffer source is described by the decoder's size and pixel format, so frames must reach
  // Shape just as decoded.
  std::snprintf(source, sizeof source, "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=%d/%d",
                decoder->width, decoder->height, int(decoder->pix_fmt), timeBase.num, timeBase.den, aspect.num,
                aspect.den);
  if (avfilter_graph_create_filter(&source_, avfilter_get_by_name("buffer"), "in", source, nullptr, graph_.get()) < 0 ||
      avfilter_graph_create_filter(&sink_, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, graph_.get()) < 0)
    return false;
  // Any rotation other than 90, 180 or 270 adds no turn; the trailing comma joins the turn to the
  // scale filter.
  const char* turn = rotation == 90 ? "transpose=clock," : rotation == 180 ? "hflip,vflip," : rotation == 270 ? "transpose=cclock," : "";
  char chain[256];
  std::snprintf(chain, sizeof chain, "%sscale=w=%d:h=%d:flags=bicubic,setsar=1,format=pix_fmts=%s", turn, size.width,
                size.height, av_get_pix_fmt_name(format));
  // outputs names the source's open pad and inputs the sink's, so the parsed chain is linked
  // between them.
  AVFilterInOut* outputs = avfilter_inout_alloc();
  AVFilterInOut* inputs = avfilter_inout_alloc();
  bool ok = outputs && inputs;
  if (ok) {
    outputs->name = av_strdup("in");
    outputs->filter_ctx = source_;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = sink_;
    ok = avfilter_graph_parse_ptr(graph_.get(), chain, &inputs, &outputs, nullptr) >= 0 &&
         avfilter_graph_config(graph_.get(), nullptr) >= 0;
  }
  // Freed on every path; the filters themselves belong to graph_.
  avfilter_inout_free(&inputs);
  avfilter_inout_free(&outputs);
  return ok;
}

bool TShaper::Shape(AVFrame* frame, AVFrame* out, const std::function<bool(AVFrame*)>& take) {
  // KEEP_REF lets the source take its own reference, leaving frame to the caller, which unrefs it
  // after take; a null frame flushes the graph.
  if (av_buffersrc_add_frame_flags(source_, frame, AV_BUFFERSRC_FLAG_KEEP_REF) < 0) return false;
  int error;
  while ((error = av_buffersink_get_frame(sink_, out)) >= 0) {
    const bool going = take(out);
    av_frame_unref(out);
    if (!going) return false;
  }
  return error == AVERROR(EAGAIN) || error == AVERROR_EOF;
}

// Valid only after Open succeeded; the video encoder takes it as its time base.
AVRational TShaper::TimeBase() const { return av_buffersink_get_time_base(sink_); }

bool WriteThroughTemporary(const std::string& path, const std::function<bool(const std::string&)>& write,
                           TMessage& reason) {
  bool writerFailed = false;
  std::string why;
  // Records whether the writer itself failed, so its reason is not overwritten below.
  const auto writeTemporary = [&](const std::string& temporary) { return !(writerFailed = !write(temporary)); };
  if (ReplaceFileBy(path, writeTemporary, why)) return true;
  // A writer that failed gave its own reason, or was stopped.
  if (!writerFailed) reason = TMessage(PICTALON_TRANSLATABLE("pictalon::TMessage", "Cannot write %1: %2"), path, why);
  return false;
}

}  // namespace pictalon::clip
