/* SPDX-FileCopyrightText: 2026 Pictalon developers */
/* SPDX-License-Identifier: GPL-3.0-or-later */
/* Pictalon: opens the pictures of a Modern gallery in PhotoSwipe, over the page, and goes through
   every picture of the gallery, not only this page's. Without this script (or without scripts at
   all) each link still opens its picture. The viewer's files lie beside this one and are loaded
   only when a visitor comes near a picture (a pointer over the grid, a touch, the keyboard
   focus), the information panel with them; the list of the gallery's pictures
   ("gallery-list.js" beside the pages, a script so that it loads from file:// too) and the
   viewer's parts only when the viewer first opens. A video clip's slide plays its web copy with
   the browser's own controls, over its poster. */
(function () {
  "use strict";
  var grid = document.querySelector(".md-grid");
  if (!grid || !document.currentScript || !window.Promise) return;
  var folder = document.currentScript.src.replace(/[^/]*$/, "");
  var links = "a[data-pswp-width]";
  // The viewer's parts: each file sets window.pictalonViewerParts[its name] to a function
  // (pswp, text) that adds its controls when the viewer opens.
  var partFiles = ["download", "slideshow"];

  // The viewer's texts in the page's language where there is a table for it, else English.
  var texts = {
    en: {
      close: "Close (Esc)",
      zoom: "Zoom",
      previous: "Previous picture",
      next: "Next picture",
      error: "The picture cannot be loaded.",
      viewer: "Picture viewer",
      download: "Download picture",
      downloadVideo: "Download video",
      play: "Start slideshow (P)",
      pause: "Pause slideshow (P)"
    },
    de: {
      close: "Schlie\u00dfen (Esc)",
      zoom: "Vergr\u00f6\u00dfern",
      previous: "Vorheriges Bild",
      next: "N\u00e4chstes Bild",
      error: "Das Bild kann nicht geladen werden.",
      viewer: "Bildbetrachter",
      download: "Bild herunterladen",
      downloadVideo: "Video herunterladen",
      play: "Diashow starten (P)",
      pause: "Diashow anhalten (P)"
    }
  };
  var text = /^de(-|$)/i.test(document.documentElement.lang) ? texts.de : texts.en;

  // The picture link of the cell when anchor is that link or its caption's link to the same
  // picture (not a link the user typed into the caption), else null.
  function pictureLink(anchor) {
    var cell = anchor && anchor.closest(".md-cell");
    var link = cell && cell.querySelector(links);
    return link && anchor.href === link.href ? link : null;
  }

  // The picture link of a list entry's cell when that cell is on this page, else null.
  function cellLink(entry) {
    if (typeof entry.anchor !== "string" || !entry.anchor) return null;
    var cell = grid.querySelector(".md-cell#" + CSS.escape(entry.anchor));
    return cell && cell.querySelector(links);
  }

  function load(tag, properties) {
    return new Promise(function (resolve, reject) {
      var element = document.createElement(tag);
      Object.keys(properties).forEach(function (name) { element[name] = properties[name]; });
      element.onload = resolve;
      element.onerror = reject;
      document.head.appendChild(element);
    });
  }

  // The viewer itself, its style sheet and its parts, once, at the first opening. A part that
  // cannot be loaded is left out.
  var viewer = null;
  function loadViewer() {
    if (!viewer) {
      viewer = Promise.all([
        load("script", { src: folder + "photoswipe.umd.min.js" }),
        load("link", { rel: "stylesheet", href: folder + "photoswipe.css" })
      ].concat(partFiles.map(function (name) {
        return load("script", { src: folder + name + ".js" }).catch(function () {});
      }))).then(function () { return window.PhotoSwipe; });
    }
    return viewer;
  }

  // The entries of this page's own pictures, as the gallery's list has them.
  function pageEntries() {
    return Array.prototype.map.call(grid.querySelectorAll(links), function (link) {
      var cell = link.closest(".md-cell");
      var caption = cell.querySelector("figcaption");
      var img = link.querySelector("img");
      return {
        src: link.href,
        w: Number(link.getAttribute("data-pswp-width")),
        h: Number(link.getAttribute("data-pswp-height")),
        anchor: cell.id,
        alt: img ? img.alt : "",
        caption: caption ? caption.innerText : "",
        download: link.href,
        video: link.getAttribute("data-pswp-type") === "video",
        poster: img ? img.currentSrc : ""
      };
    });
  }

  // The gallery's list, once; this page's pictures when it cannot be loaded.
  var list = null;
  function loadList() {
    if (!list) {
      list = load("script", { src: "gallery-list.js" }).then(function () {
        var entries = window.pictalonGallery;
        return Array.isArray(entries) && entries.length > 0 ? entries : pageEntries();
      }, pageEntries);
    }
    return list;
  }

  // A slide of the viewer for a list entry; a picture on this page opens from its cell.
  function slide(entry) {
    var link = cellLink(entry);
    var img = link && link.querySelector("img");
    return {
      src: String(entry.src),
      width: Number(entry.w),
      height: Number(entry.h),
      alt: String(entry.alt || ""),
      element: link || undefined,
      msrc: img ? img.currentSrc : undefined,
      type: entry.video === true ? "video" : "image",
      poster: entry.video === true ? String(entry.poster || "") : undefined,
      entry: entry
    };
  }

  // A clip's slide: a video element with the browser's controls, which PhotoSwipe sizes as it
  // would the picture; it neither zooms nor lets a drag over its controls move the slide.
  function addVideo(lightbox) {
    lightbox.on("contentLoad", function (event) {
      var content = event.content;
      if (content.type !== "video") return;
      event.preventDefault();
      var video = document.createElement("video");
      video.controls = true;
      video.playsInline = true;
      video.preload = "metadata";
      video.poster = content.data.poster;
      video.src = content.data.src;
      video.setAttribute("aria-label", content.data.alt);
      content.element = document.createElement("div");
      content.element.className = "pswp__content md-video-slide";
      content.element.appendChild(video);
    });
    ["isContentZoomable", "useContentPlaceholder"].forEach(function (name) {
      lightbox.addFilter(name, function (value, content) { return content.type === "video" ? false : value; });
    });
    lightbox.on("pointerDown", function (event) {
      if (event.originalEvent.target.closest("video")) event.preventDefault();
    });
    // The clip shown plays (the visitor asked for it), and stops when it is no longer shown.
    function videoOf(content) {
      return content && content.type === "video" && content.element ? content.element.querySelector("video") : null;
    }
    lightbox.on("contentActivate", function (event) {
      var video = videoOf(event.content);
      if (video) video.play().catch(function () {});  // the browser may want a press on play
    });
    lightbox.on("contentDeactivate", function (event) {
      var video = videoOf(event.content);
      if (video) video.pause();
    });
    lightbox.on("close", function () {
      var root = lightbox.pswp && lightbox.pswp.element;
      if (root) Array.prototype.forEach.call(root.querySelectorAll("video"), function (v) { v.pause(); });
    });
  }

  // Where a picture of another page stands: its page, at its cell.
  function addressOf(entry) {
    var page = Math.floor(Number(entry.page));
    if (!(page >= 1) || typeof entry.anchor !== "string") return null;
    return "gallery" + page + ".html#" + encodeURIComponent(entry.anchor);
  }

  // The caption of the picture's cell, under the picture, light on the viewer's dark ground
  // whatever text colour the pages use. It is text, line by line, and is set as text: nothing of
  // it is read as markup.
  function addCaption(pswp) {
    pswp.ui.registerElement({
      name: "md-caption",
      order: 9,
      isButton: false,
      appendTo: "root",
      onInit: function (element) {
        element.classList.add("md-caption");
        element.style.color = "#ffffff";
        element.setAttribute("aria-live", "polite");
        pswp.on("change", function () {
          var caption = String(pswp.currSlide.data.entry.caption || "");
          element.textContent = caption;
          element.hidden = !caption;
        });
      }
    });
  }

  function setUp() {
    var lightbox = new window.PhotoSwipeLightbox({
      pswpModule: loadViewer,
      preload: [1, 2],
      loop: false,
      returnFocus: false,
      bgOpacity: 0.94,
      closeTitle: text.close,
      zoomTitle: text.zoom,
      arrowPrevTitle: text.previous,
      arrowNextTitle: text.next,
      errorMsg: text.error
    });

    addVideo(lightbox);
    lightbox.on("uiRegister", function () {
      var parts = window.pictalonViewerParts || {};
      addCaption(lightbox.pswp);
      partFiles.forEach(function (name) {
        if (typeof parts[name] === "function") parts[name](lightbox.pswp, text);
      });
    });

    // The picture last shown: closing the viewer leaves the visitor at its cell, on its page.
    var shown = null;
    lightbox.on("change", function () { shown = lightbox.pswp.currSlide.data.entry; });

    // The viewer is a labelled dialog, and Back in the browser closes it.
    var closedByBack = false;
    lightbox.on("afterInit", function () {
      lightbox.pswp.element.setAttribute("aria-label", text.viewer);
      closedByBack = false;
      history.pushState({ pictalonViewer: true }, "");
    });
    lightbox.on("close", function () {
      var elsewhere = shown && !cellLink(shown) ? addressOf(shown) : null;
      var ownState = !closedByBack && history.state && history.state.pictalonViewer;
      // The viewer's own history entry becomes the other page, so Back leads back here.
      if (elsewhere && ownState) location.replace(elsewhere);
      else if (elsewhere) location.assign(elsewhere);
      else if (ownState) history.back();
    });
    lightbox.on("destroy", function () {
      var link = shown && cellLink(shown);
      if (link) link.focus();
    });
    window.addEventListener("popstate", function () {
      if (lightbox.pswp) {
        closedByBack = true;
        lightbox.pswp.close();
      }
    });

    // The information panel, where its file loaded: what the list tells of the picture shown.
    if (window.PictalonInfo) {
      window.PictalonInfo.register(lightbox, function () {
        var slide = lightbox.pswp && lightbox.pswp.currSlide;
        return slide && slide.data.entry ? slide.data.entry.info : null;
      });
    }

    lightbox.init();
    return lightbox;
  }

  var starting = null;
  function start() {
    if (!starting) {
      starting = Promise.all([
        load("script", { src: folder + "photoswipe-lightbox.umd.min.js" }),
        load("script", { src: folder + "info.js" }).catch(function () {})
      ]).then(setUp);
    }
    return starting;
  }
  ["pointerover", "touchstart", "focusin"].forEach(function (type) {
    grid.addEventListener(type, start, { once: true, passive: true });
  });

  // Opens the viewer on the picture of link, over the whole gallery when its list is there.
  function open(link) {
    Promise.all([start(), loadList(), loadViewer()]).then(function (ready) {
      var isLink = function (s) { return s.element === link; };
      var slides = ready[1].map(slide);
      var index = slides.findIndex(isLink);
      if (index < 0) {
        slides = pageEntries().map(slide);
        index = slides.findIndex(isLink);
      }
      ready[0].loadAndOpen(index, slides);
    });
  }

  // A click on a picture or on its caption's link opens the viewer on that picture.
  grid.addEventListener("click", function (event) {
    var link = pictureLink(event.target.closest("a"));
    if (!link || event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey || event.altKey) return;
    event.preventDefault();
    open(link);
  });
}());
