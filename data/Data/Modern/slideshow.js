/* SPDX-FileCopyrightText: 2026 Pictalon developers */
/* SPDX-License-Identifier: GPL-3.0-or-later */
/* Pictalon: the viewer's slideshow. Its button, or the key P (or the space bar where it presses
   no control), starts and pauses it; it shows the next picture every few seconds and stops at the
   last. While the visitor acts (a key, a swipe or tap, a zoomed picture, the pointer on a control)
   it waits: each act starts the few seconds anew. Loaded by viewer.js when the viewer first opens. */
(function () {
  "use strict";
  var parts = window.pictalonViewerParts = window.pictalonViewerParts || {};
  var delay = 4000;
  var playIcon = "M12 9v14l11-7z";
  var pauseIcon = "M11 9h4v14h-4zM18 9h4v14h-4z";

  parts.slideshow = function (pswp, text) {
    var playing = false;
    var timer = 0;
    var onControl = false;
    var button = null;

    function zoomed() {
      var slide = pswp.currSlide;
      return slide && slide.currZoomLevel > slide.zoomLevels.initial * 1.01;
    }
    function schedule() {
      clearTimeout(timer);
      timer = playing ? setTimeout(advance, delay) : 0;
    }
    function advance() {
      if (onControl || zoomed() || document.hidden) return schedule();
      if (pswp.currIndex >= pswp.getNumItems() - 1) return play(false);
      pswp.next(); // the change starts the next few seconds
    }
    function play(on) {
      playing = on && pswp.currIndex < pswp.getNumItems() - 1;
      var label = playing ? text.pause : text.play;
      button.title = label;
      button.setAttribute("aria-label", label);
      button.querySelector("#pswp__icn-md-slideshow").setAttribute("d", playing ? pauseIcon : playIcon);
      schedule();
    }

    pswp.ui.registerElement({
      name: "md-slideshow",
      order: 9,
      isButton: true,
      title: text.play,
      html: {
        isCustomSVG: true,
        inner: '<path d="' + playIcon + '" id="pswp__icn-md-slideshow"/>',
        outlineID: "pswp__icn-md-slideshow"
      },
      onInit: function (element) {
        button = element;
        pswp.events.add(pswp.element, "pointerover", function (event) {
          onControl = event.pointerType !== "touch" && Boolean(event.target.closest(".pswp__button"));
        });
        pswp.events.add(pswp.element, "pointerleave", function () { onControl = false; });
      },
      onClick: function () { play(!playing); }
    });

    pswp.on("change", schedule);
    pswp.on("pointerDown", schedule);
    pswp.on("keydown", function (event) {
      var key = event.originalEvent;
      var control = key.target.closest && key.target.closest("button, a, input");
      var toggle = (key.key === "p" || key.key === "P" || (key.key === " " && !control)) &&
                   !key.ctrlKey && !key.metaKey && !key.altKey;
      if (toggle) {
        key.preventDefault();
        event.preventDefault();
        play(!playing);
      } else {
        schedule();
      }
    });
    pswp.on("close", function () {
      playing = false;
      clearTimeout(timer);
    });
  };
}());
