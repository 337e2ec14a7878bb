// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the clip readers share inside the video library: FFmpeg's objects held by owners that free
// them on every path, the guarded opening of a clip, its decoder, and the filter graph that turns
// its frames upright and to size.
#include <functional>
#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

#include "VideoCopy.h"

namespace pictalon::clip {

struct TInputClose {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct TCodecFree {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct TFrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct TPacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct TGraphFree {
  void operator()(AVFilterGraph* g) const { avfilter_graph_free(&g); }
};
using TInput = std::unique_ptr<AVFormatContext, TInputClose>;
using TCodec = std::unique_ptr<AVCodecContext, TCodecFree>;
using TFrame = std::unique_ptr<AVFrame, TFrameFree>;
using TPacket = std::unique_ptr<AVPacket, TPacketFree>;

// The reasons a clip is left out.
enum class TFault { CutShort, NoVideo, TooLarge, NotDecodable, OutOfMemory };
TMessage Reason(TFault fault);

// An opened clip: its reader, its chosen streams (-1 for none) and what it is.
struct TOpenClip {
  TInput input;
  int video = -1, audio = -1;
  TClipInfo info;
};
// Opens and probes the clip at path (see ProbeClip); false with the reason.
bool OpenClip(const std::string& path, TOpenClip& clip, TMessage& reason);

// A decoder for stream, on threads threads (0: as many as the usable cores); null when the
// stream's codec has none here or it cannot be opened.
TCodec OpenDecoder(const AVStream* stream, int threads);

// Sends packet (null: the end) to decoder and hands each frame that comes out to take, which
// may return false to stop; false on a decoding error or a stop.
bool Decode(AVCodecContext* decoder, const AVPacket* packet, AVFrame* frame, const std::function<bool(AVFrame*)>& take);

// Decoded frames turned upright (rotation, clockwise) and scaled to size, in format.
class TShaper {
public:
  bool Open(const AVCodecContext* decoder, AVRational timeBase, int rotation, TPixelSize size, AVPixelFormat format);
  // Passes frame in (null: the end) and every shaped frame out to take; false on an error or stop.
  bool Shape(AVFrame* frame, AVFrame* out, const std::function<bool(AVFrame*)>& take);
  AVRational TimeBase() const;

private:
  std::unique_ptr<AVFilterGraph, TGraphFree> graph_;
  AVFilterContext* source_ = nullptr;
  AVFilterContext* sink_ = nullptr;
};

// size made even on both sides (4:2:0 needs it), never below 2.
TPixelSize EvenSize(TPixelSize size);

// Writes to a hidden temporary file beside path and renames it over path when write succeeds
// (a symbolic link at path is replaced); the temporary file goes on failure.
bool WriteThroughTemporary(const std::string& path, const std::function<bool(const std::string&)>& write,
                           TMessage& reason);

}  // namespace pictalon::clip
