/* SPDX-FileCopyrightText: 2026 Pictalon developers */
/* SPDX-License-Identifier: GPL-3.0-or-later */
/* Pictalon: the information panel of the picture viewer on Modern pages. What a photo says about
   itself (its description, when it was taken, camera, lens and exposure), each only where the
   photo has it, never where it was taken. A button in the viewer's bar and the "i" key show and
   hide it; the texts are the page's language where it is German, else English.
     PictalonInfo.register(lightbox, getInfo)
   adds the button and the panel to a PhotoSwipe lightbox before it opens; getInfo(index) gives
   the information of the picture at that index as an object of texts, e.g.
   { description: "…", taken: "2024-05-11 14:30", camera: "…", lens: "…", exposure: "…" }, or
   nothing. The texts are set as text: nothing of them is read as markup. */
(function () {
  "use strict";
  var german = /^de(-|$)/i.test(document.documentElement.lang || "");
  var texts = german
    ? { title: "Informationen", description: "Beschreibung", taken: "Aufgenommen", camera: "Kamera",
        lens: "Objektiv", exposure: "Belichtung", length: "L\u00e4nge" }
    : { title: "Information", description: "Description", taken: "Taken", camera: "Camera",
        lens: "Lens", exposure: "Exposure", length: "Length" };
  var fields = ["description", "taken", "camera", "lens", "exposure", "length"];

  // The fields of info that hold a text, in the panel's order.
  function present(info) {
    return fields.filter(function (name) {
      return info && typeof info[name] === "string" && info[name] !== "";
    });
  }

  // A definition list of the fields, built element by element.
  function fill(panel, info, names) {
    var list = document.createElement("dl");
    names.forEach(function (name) {
      var term = document.createElement("dt");
      term.textContent = texts[name];
      var value = document.createElement("dd");
      var time = name === "taken" && /^\d{4}-\d\d-\d\d( \d\d:\d\d)?$/.test(info[name]);
      var text = time ? document.createElement("time") : value;
      text.textContent = info[name];
      if (time) {
        text.dateTime = info[name].replace(" ", "T");
        value.appendChild(text);
      }
      list.appendChild(term);
      list.appendChild(value);
    });
    panel.replaceChildren(list);
  }

  function register(lightbox, getInfo) {
    lightbox.on("uiRegister", function () {
      var pswp = lightbox.pswp;
      var button = null;
      var panel = null;
      var open = false;

      function update() {
        var info = null;
        try {
          info = getInfo(pswp.currIndex);
        } catch (error) {
          info = null;
        }
        var names = present(info);
        if (button) {
          button.hidden = names.length === 0;
          button.setAttribute("aria-expanded", String(open && names.length > 0));
        }
        if (!panel) return;
        panel.hidden = !open || names.length === 0;
        if (names.length) fill(panel, info, names);
        else panel.replaceChildren();
      }

      function toggle(show) {
        open = show;
        update();
      }

      pswp.ui.registerElement({
        name: "md-info-button",
        order: 15,
        isButton: true,
        title: texts.title + " (i)",
        ariaLabel: texts.title,
        html: {
          isCustomSVG: true,
          inner: '<path d="M16 6a10 10 0 1 0 0 20 10 10 0 0 0 0-20Zm0 2.5a7.5 7.5 0 1 1 0 15 7.5 7.5 0 0 1 0-15ZM14.75 14.5v7h2.5v-7h-2.5Zm0-4v2.5h2.5V10.5h-2.5Z" id="pswp__icn-md-info"/>',
          outlineID: "pswp__icn-md-info"
        },
        onInit: function (element) {
          button = element;
          element.setAttribute("aria-controls", "md-info-panel");
          update();
        },
        onClick: function () { toggle(!open); }
      });

      pswp.ui.registerElement({
        name: "md-info",
        order: 10,
        isButton: false,
        appendTo: "root",
        onInit: function (element) {
          panel = element;
          element.id = "md-info-panel";
          element.classList.add("md-info", "pswp__hide-on-close");
          // Light on the panel's dark ground whatever text colour the pages use.
          element.style.color = "#ffffff";
          element.setAttribute("role", "region");
          element.setAttribute("aria-label", texts.title);
          element.setAttribute("aria-live", "polite");
          // A long description scrolls: the keyboard reaches it too.
          element.tabIndex = 0;
          update();
        }
      });

      pswp.on("change", update);
      pswp.on("keydown", function (event) {
        var key = event.originalEvent;
        if (key.ctrlKey || key.metaKey || key.altKey) return;
        if (key.key === "i" || key.key === "I") {
          event.preventDefault();
          toggle(!open);
        } else if (key.key === "Escape" && open && panel && !panel.hidden) {
          // The panel closes before the viewer does.
          event.preventDefault();
          if (panel.contains(document.activeElement) && button) button.focus();
          toggle(false);
        }
      });
    });
  }

  window.PictalonInfo = { register: register };
}());
