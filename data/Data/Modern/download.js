/* SPDX-FileCopyrightText: 2026 Pictalon developers */
/* SPDX-License-Identifier: GPL-3.0-or-later */
/* Pictalon: the viewer's download button, a link to the file of the picture shown (a clip's web
   copy for a clip), saved under that file's own name. Loaded by viewer.js when the viewer first opens. */
(function () {
  "use strict";
  var parts = window.pictalonViewerParts = window.pictalonViewerParts || {};

  // The file name at the end of an address, as a name to save under.
  function fileName(address) {
    var name = address.split(/[?#]/)[0].replace(/^.*\//, "");
    try {
      return decodeURIComponent(name);
    } catch (error) {
      return name;
    }
  }

  parts.download = function (pswp, text) {
    pswp.ui.registerElement({
      name: "md-download",
      order: 8,
      isButton: true,
      tagName: "a",
      title: text.download,
      html: {
        isCustomSVG: true,
        inner: '<path d="M20.5 14.3 17.1 18V10h-2.2v7.9l-3.4-3.6L10 16l6 6.1 6-6.1ZM23 23H9v2h14Z" id="pswp__icn-md-download"/>',
        outlineID: "pswp__icn-md-download"
      },
      onInit: function (element) {
        pswp.on("change", function () {
          var address = String(pswp.currSlide.data.entry.download || pswp.currSlide.data.src);
          element.href = address;
          element.setAttribute("download", fileName(address));
          // A clip's button says that it saves the video.
          var label = pswp.currSlide.data.entry.video === true ? text.downloadVideo : text.download;
          element.title = label;
          element.setAttribute("aria-label", label);
        });
      }
    });
  };
}());
