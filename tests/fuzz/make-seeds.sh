#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Pictalon developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the seed corpus of every fuzz target into tests/fuzz/corpus/<target>/: a few small
# inputs of each reader's own format, built here byte by byte (no outside files).
# Run it again after changing it; the files are committed.
set -euo pipefail
cd "$(dirname "$0")"
rm -rf corpus
mkdir -p corpus/{gallery_file,ini_document,image_list,page_builder,jpeg_size,colour}
mkdir -p corpus/{photo_metadata,exif_preview,metadata_cache,photo_titles,copies_record}
mkdir -p corpus/{publish_address,known_hosts,page_text,publish_record,heic}

# ---- gallery files: GallerySettings records
zeros() { head -c "$1" /dev/zero; }
slot() {  # a counted string slot of 256 bytes
  local text=$1
  printf "\\$(printf %03o ${#text})"
  printf %s "$text"
  zeros $((255 - ${#text}))
}
int32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))\\x$(printf %02x $(($1 >> 16 & 255)))\\x$(printf %02x $(($1 >> 24 & 255)))"; }
record() {  # title, intro, colour, background, rows, columns, unit, flags (8 bytes as \x..)
  slot "$1"; slot "$2"; slot ""; slot ""; slot ""; slot "Footer"
  slot "$3"; slot ""; slot ""; slot ""; slot "$4"
  slot "/opt/Pictalon/Data/gallerycell6.css"; slot "PictBase.html"; slot "/home/me/Photos"
  slot ""; slot "/tmp/out/"; slot "index.html"
  int32 "$6"; int32 "$5"; int32 100; int32 100; int32 "$7"; int32 4
  printf "$8"
}
record "Holiday" $'Day one\r\n\r\nDay two' "#000000" "#ffffff" 5 3 0 '\x00\x00\x01\x01\x01\x01\x01\x01' \
  > corpus/gallery_file/defaults.pgs
record "Odd" "" "#336699" "#12345G" 0 -1 7 '\x02\x07\x02\x00\xff\x00\x01\x00' \
  > corpus/gallery_file/odd-values.pgs
head -c 100 corpus/gallery_file/defaults.pgs > corpus/gallery_file/short.pgs
{  # bytes after the record stand for the image details file of the run
  cat corpus/gallery_file/defaults.pgs
  printf '[a.jpg]\r\nTitle=Sunset\r\nRef= \r\nSize=640 x 480\r\n\r\n[B]\r\ntitle=Only a title\r\n[]\r\nRef=empty name\r\n'
} > corpus/gallery_file/with-details.pgs
{  # the tail of settings that readers of the record alone never see
  cat corpus/gallery_file/defaults.pgs
  printf '\r\n[Pictalon]\r\nResizeCopies=1\r\nLongestSide=1600\r\n'
} > corpus/gallery_file/web-copies.pgs
: > corpus/gallery_file/empty.pgs

# ---- INI documents: image details files and a cell style index
printf '[IMG_0001.jpg]\r\nTitle=Sunset\r\nRef=IMG_0001\r\nSize=640 x 480\r\n\r\n[IMG_0002.jpg]\r\nTitle=\r\nRef=\r\nSize=\r\n\r\n' \
  > corpus/ini_document/details.dat
printf 'before=any\r\n; comment\r\n  [ img_0001.JPG ]  \r\nTitle \t=  Sunset \r\nplain line\r\n[IMG_0001.jpg]\rRef=r\n[]\r\n=x\r\n[[odd]]\r\na=b=c\0[hidden]\r\n' \
  > corpus/ini_document/odd-lines.dat
printf '[index]\r\nClassic=gallerycell1.css\r\nShadow=gallerycell6.css\r\n[xedni]\r\ngallerycell1.css=Classic\r\ngallerycell6.css=Shadow\r\n' \
  > corpus/ini_document/cssIndex.dat

# ---- image list files
printf '/home/me/Photos/IMG_0001.jpg\r\n/home/me/Photos/IMG_0002.jpg\r\n/home/me/Photos/a b.JPG\r\n' \
  > corpus/image_list/three.dat
printf '/a.jpg\n\n/b.jpg\r/c.jpg\r\n\r\n/d.jpg' > corpus/image_list/mixed-breaks.dat
printf '\r\n' > corpus/image_list/one-empty.dat
printf '/a.jpg\r\n/b\0.jpg\r\n/c.jpg\r\n' > corpus/image_list/zero-byte.dat
: > corpus/image_list/empty.dat

# ---- page templates
cat > corpus/page_builder/template.html <<'HTML'
<html><head><title><#galltitle></title><#gentag>
<#pictcss><#script></head>
<body><table width="<#tblwidth>"><#backlink>
<tr><#userimg><td><#galleryheading></td><#emptyornil></tr></table>
<!-- <#gallery> --><p><#galleryintro></p>
<# gallery-x a=">" b='>' ><#GALLERY2><
#galleryfooter><#pictfoot>< b << # <#>x> <#
HTML
{  # more than one read window of lines, with tags on some of them
  for i in $(seq 1 70); do
    printf '<tr><td class="c%d"><#tag%d title="a > b"></td><td>%s</td></tr>\n' "$i" "$i" \
      "$(printf '%*s' $((i % 40)) '' | tr ' ' 'x')"
  done
} > corpus/page_builder/multi-window.html
# Lines around the window's limit: 4093 bytes always pass, a 5000-byte line fails.
{ printf '<#galltitle>'; printf '%*s' 4081 '' | tr ' ' 'n'; printf '\n<p><#gallery></p>\n'; } > corpus/page_builder/line-4093.html
{ printf '<#gallery>'; printf '%*s' 4990 '' | tr ' ' 'w'; } > corpus/page_builder/line-too-long.html
printf 'plain text only\r\n\twith blanks \x01 and bytes \xc3\xa9\xff\r\n' > corpus/page_builder/no-tags.html
printf 'a<#gallery>b\0<#galltitle>' > corpus/page_builder/zero-byte.html

# ---- JPEG headers
soi='\xff\xd8'
sof0_3x2='\xff\xc0\x00\x0b\x08\x00\x02\x00\x03\x01\x01\x11\x00'
sos1='\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00'
eoi='\xff\xd9'
app0='\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00'
dqt='\xff\xdb\x00\x43\x00'"$(printf '\\x%02x' $(seq 1 64) )"
printf "$soi$sof0_3x2$sos1$eoi" > corpus/jpeg_size/minimal.jpg
printf "$soi$app0$dqt"'\xff\xc0\x00\x11\x08\x01\xe0\x02\x80\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01''\xff\xda\x00\x0c\x03\x01\x00\x02\x11\x03\x11\x00\x3f\x00'"$eoi" \
  > corpus/jpeg_size/jfif-640x480.jpg
printf "$soi"'\xff\xc2\x00\x0b\x08\x00\x10\x00\x20\x01\x01\x11\x00'"$sos1$eoi" > corpus/jpeg_size/progressive.jpg
{  # an Exif-like segment larger than one read, skipped before the frame header
  printf "$soi"'\xff\xe1\x08\x02Exif\x00\x00'
  zeros 2042
  printf '\xff\xfe\x00\x05hi\x00'"$sof0_3x2$sos1$eoi"
} > corpus/jpeg_size/big-app1.jpg
# a portrait photo as cameras store it: an Exif block whose first directory says "turn a quarter"
printf "$soi"'\xff\xe1\x00\x22Exif\x00\x00II*\x00\x08\x00\x00\x00\x01\x00\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00\x00\x00\x00\x00'"$sof0_3x2$sos1$eoi" \
  > corpus/jpeg_size/exif-orientation-6.jpg
printf "$soi"'\xff\xc0\x00\x0b\x08\x00' > corpus/jpeg_size/cut-short.jpg
printf 'GIF89a\x01\x00\x01\x00' > corpus/jpeg_size/not-jpeg.gif

# ---- colour texts
printf '#FF8000' > corpus/colour/upper
printf '#ff8000' > corpus/colour/lower
printf '#12G456' > corpus/colour/not-hex
printf 'FF8000' > corpus/colour/no-hash
printf '#FF80001' > corpus/colour/too-long
printf '\xff\xff\xff\x1f' > corpus/colour/value

# ---- photo metadata: JPEG headers with Exif, XMP and IPTC blocks as photo managers write them
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }
be16() { printf '\\x%02x\\x%02x' $(($1 >> 8 & 255)) $(($1 & 255)); }
le32() { printf '%s%s' "$(le16 $(($1 & 65535)))" "$(le16 $(($1 >> 16 & 65535)))"; }
be32() { printf '%s%s' "$(be16 $(($1 >> 16 & 65535)))" "$(be16 $(($1 & 65535)))"; }
segment() {  # segment MARKER-BYTE FILE: the file's bytes as one segment
  printf "\\xff\\x$1$(be16 $(($(stat -c %s "$2") + 2)))"
  cat "$2"
}
entry() { printf "$(le16 "$1")$(le16 "$2")$(le32 "$3")$(le32 "$4")"; }  # tag type count value
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
header_end="$sof0_3x2$sos1$eoi"
{  # Exif: IFD0 with ImageDescription, XPTitle and the Exif IFD holding DateTimeOriginal
  printf 'Exif\0\0II*\0'; printf "$(le32 8)$(le16 3)"
  entry 0x010e 2 15 50; entry 0x9c9b 1 6 66; entry 0x8769 4 1 72; printf "$(le32 0)"
  printf 'Harbour lights\0\0H\0i\0\0\0'
  printf "$(le16 1)"; entry 0x9003 2 20 90; printf "$(le32 0)"
  printf '2024:05:11 14:30:00\0'
} > "$tmp/exif"
xmp_packet() {  # title in two languages, a description and a time
  printf '%s' "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
  printf '%s' "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'"
  printf '%s' " xmlns:photoshop='http://ns.adobe.com/photoshop/1.0/' photoshop:DateCreated='2023-12-24T18:05:00+01:00'>"
  printf '%s' "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>Beach &amp; dawn</rdf:li>"
  printf '%s' "<rdf:li xml:lang='de-DE'>Strand</rdf:li></rdf:Alt></dc:title>"
  printf '%s' "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>The long walk</rdf:li></rdf:Alt></dc:description>"
  printf '%s' "</rdf:Description></rdf:RDF></x:xmpmeta>"
}
{ printf 'http://ns.adobe.com/xap/1.0/\0'; xmp_packet; } > "$tmp/xmp"
iptc_set() { printf "\\x1c\\x$(printf %02x "$1")\\x$(printf %02x "$2")$(be16 "$(printf %s "$3" | wc -c)")"; printf '%s' "$3"; }
{  # IPTC in Photoshop's image resource 0x0404: marked UTF-8, a name and a caption
  iptc_set 1 90 $'\x1b%G'; iptc_set 2 5 'Grüße'; iptc_set 2 120 'Dom'
} > "$tmp/iptc"
{
  printf 'Photoshop 3.0\0008BIM\x04\x04\0\0'; printf "$(be32 "$(stat -c %s "$tmp/iptc")")"
  cat "$tmp/iptc"; (($(stat -c %s "$tmp/iptc") % 2)) && printf '\0'
} > "$tmp/app13"
{ printf "$soi"; segment e1 "$tmp/exif"; segment e1 "$tmp/xmp"; segment ed "$tmp/app13"; printf "$header_end"; } \
  > corpus/photo_metadata/all-formats.jpg
{ printf "$soi"; segment ed "$tmp/app13"; printf "$header_end"; } > corpus/photo_metadata/iptc.jpg
{ printf "$soi"; segment e1 "$tmp/exif"; printf "$header_end"; } > corpus/photo_metadata/exif.jpg
{ printf "$soi$app0"; segment e1 "$tmp/xmp"; printf "$header_end"; } > corpus/photo_metadata/xmp.jpg
xmp_packet > corpus/photo_metadata/xmp-side-file.jpg

# ---- Exif blocks (APP1 payloads) with a preview, an orientation, a GPS pointer
{  # IFD0: Orientation 6; IFD1: the preview, a small JPEG
  printf 'Exif\0\0II*\0'; printf "$(le32 8)$(le16 1)"; entry 0x0112 3 1 6; printf "$(le32 26)"
  printf "$(le16 2)"; entry 0x0201 4 1 56; entry 0x0202 4 1 27; printf "$(le32 0)"
  cat corpus/jpeg_size/minimal.jpg
} > corpus/exif_preview/preview.exif
{  # big-endian, Orientation 8 and a GPS directory pointer
  printf 'Exif\0\0MM\0*'; printf "$(be32 8)$(be16 2)"
  printf "$(be16 0x0112)$(be16 3)$(be32 1)$(be16 8)\0\0"; printf "$(be16 0x8825)$(be16 4)$(be32 1)$(be32 38)"
  printf "$(be32 0)$(be16 0)$(be32 0)"
} > corpus/exif_preview/big-endian-gps.exif
head -c 30 corpus/exif_preview/preview.exif > corpus/exif_preview/cut.exif
cp "$tmp/xmp" corpus/exif_preview/not-exif.xmp

# ---- the photo metadata cache
printf 'Pictalon photo metadata 1 \n/home/me/Photos/a.jpg\t102400\t1715430600\t123456789\tBeach at dawn\tThe long walk\t2024-05-11 14:30:00\n/home/me/Photos/tab\\there.jpg\t1\t2\t3\tLine\\none \\\\ back\t\t2024\n' \
  > corpus/metadata_cache/two-entries.cache
printf 'Pictalon photo metadata 1 \n/a.jpg\t1\t2\n/b.jpg\tx\t\t\t\x01\xed\xa0\x80\t\xc0\xaf\t0000:01:01\n/c.jpg\t1\t2\t3\tcut' \
  > corpus/metadata_cache/damaged-lines.cache
printf 'Pictalon photo metadata 1 de\n/a.jpg\t1\t2\t3\tStrand\t\t\n' > corpus/metadata_cache/other-language.cache

# ---- the titles hand-over file, for the images /p/a.jpg, "/p/tab<TAB>and\slash.jpg", /p/c.jpg
printf 'Pictalon photo titles 1\n/p/a.jpg\tBeach\n/p/tab\\tand\\\\slash.jpg\tLine\\none\n/p/c.jpg\t\n' \
  > corpus/photo_titles/three.dat
printf 'Pictalon photo titles 1\n/p/a.jpg\tBeach\n/p/b.jpg\t\n/p/c.jpg\t\n' > corpus/photo_titles/other-image.dat
printf 'Pictalon photo titles 1\n/p/a.jpg\t\x01\xed\xa0\x80\n/p/tab\\tand\\\\slash.jpg\t\n/p/c.jpg\tC' \
  > corpus/photo_titles/cut.dat

# ---- the web copies record
printf 'pictalon-copies 2\n102400 1715430600123456789 1600 2 150 q85 r2\t51200 1715430700000000000\t1\t0\t\tIMG_0001.jpg\n7 1 1600 2 150 q85 r2 m80\t7 2\t0\t1\tw320,400,500\t name\twith tab.jpg\n' \
  > corpus/copies_record/two.rec
printf 'pictalon-copies 2\ndamaged\na\tb\tc\t99\tw,,7,-1\td\n\t\t\t\t\t\nx\ty\t1\t-3\t160\tcut' > corpus/copies_record/damaged.rec
printf 'pictalon-copies 1\na\tb\t1\t0\tIMG.jpg\n' > corpus/copies_record/old-version.rec
# ---- file names and typed texts that go into pages
printf '/home/me/Photos/Paris, France 100%%#1?.jpg' > corpus/page_text/odd-name
printf '//127.0.0.1:8080/x, http:127.0.0.1:8080, .jpg' > corpus/page_text/other-server
printf 'M\xc3\xbcller \xe6\x97\xa5 \xff\xc2\x85\xef\xbf\xbe\xed\xa0\x80.jpg' > corpus/page_text/utf8
printf 'Tom &amp; <b>Jerry</b>&nbsp;&copy &#x263A;<br><p>a</p><script>x</script>&lt;img src=x&gt;' > corpus/page_text/markup
printf '<table><tr><td>a<td>b</table><svg><title>t</title></svg><!-- c --><template>t</template>\0\r\n' > corpus/page_text/structure
# ---- publish records, as a publish writes them and as a server may hold them
hash=$(printf '%064d' 0 | tr 0 a)
{
  printf '# Pictalon: the files the last publish put here (SHA-256, size, name)\n'
  printf '%s 70012 pictalon.css\n%s 5 gallimgs/a b.jpg\n%s 70020 gallimgs/cells/a.jpg\n' "$hash" "$hash" "$hash"
  printf '%s 0 gallery1.html\n' "$hash"
} > corpus/publish_record/written
{
  printf '%s 99999999999999999999999 gallery1.html\n%s 5 ../outside.txt\n' "$hash" "$hash"
  printf '%s 5 /etc/passwd\n%s 5 gallimgs//x.jpg\n%s -5 gallery2.html\r\n' "$hash" "$hash" "$hash"
  printf '%s 5 gallery3.html\n%s 6 gallery3.html\n%s 5 notes/x.jpg\n' "$hash" "$hash" "$hash"
  printf 'G%s 5 gallery4.html\n\x01\xff garbage\n%s 5 .pictalon.lock\n%s 5 gallery\x1b.html' "${hash:1}" "$hash" "$hash"
} > corpus/publish_record/damaged
printf '%s 12 gallery1.html' "$hash" > corpus/publish_record/no-final-break
: > corpus/publish_record/empty


# ---- publish addresses
printf 'sftp://me@example.org/~/public_html/holiday' > corpus/publish_address/home
printf 'sftp://[::1]:2222/srv/www' > corpus/publish_address/ipv6-port
printf 'sftp://[fe80::1]/' > corpus/publish_address/ipv6
printf 'sftp://host.example//srv/./site//' > corpus/publish_address/dots
printf 'sftp://host/~/../etc' > corpus/publish_address/dot-dot
printf 'sftp://a;b@-host:99999/a\0b' > corpus/publish_address/hostile

# ---- known_hosts files (the fuzz target's server key is the ed25519 key below; the hashed name, by ssh-keygen -H,
# is [127.0.0.1]:2222)
key='ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIObUDRdAJ9ewDGvBe8IxSxNvmAVaVMAHWZu8S+Wmarcw'
printf '[127.0.0.1]:2222 %s\n' "$key" > corpus/known_hosts/listed
printf '# comment\n\n@revoked * %s\n[127.0.0.1]:2222 %s\n' "$key" "$key" > corpus/known_hosts/revoked
printf '|1|TUiDrFQHDKxIvfypAKAmCsg03ZM=|Td7MUXD6z7NPUelphl9BAPIHgxY= %s\n' "$key" > corpus/known_hosts/hashed
printf '@cert-authority *.example %s\nother,!x,[127.0.0.?]:2222 ssh-rsa AAAAB3NzaC1yc2EAAAADAQABAAAAgQ\r\n' "$key" \
  > corpus/known_hosts/markers

# ---- HEIC photos, made with Debian's heif-enc and exiftool (a phone's HEIC is beyond building
# byte by byte here): one with a thumbnail, Exif (orientation, GPS) and XMP, one without, one cut.
convert -size 16x24 gradient:red-blue -alpha off "PNG24:$tmp/p.png"
heif-enc -q 30 -t 8 -o corpus/heic/tagged.heic "$tmp/p.png" >/dev/null
heif-enc -q 30 -o corpus/heic/plain.heic "$tmp/p.png" >/dev/null
exiftool -q -overwrite_original -Orientation#=6 -XMP-dc:Title=Harbour -GPSLatitude=48.8 -GPSLatitudeRef=N \
  corpus/heic/tagged.heic
head -c 400 corpus/heic/plain.heic > corpus/heic/cut.heic

# ---- video clips: tiny ones made with Debian's ffmpeg (the only seeds not built byte by byte), as
# phones and cameras write them: H.264 with AAC in MP4, HEVC turned by a display matrix in
# QuickTime, one without sound, one cut short
mkdir -p corpus/clip
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
ff -f lavfi -i testsrc=size=32x24:rate=10:duration=0.5 -f lavfi -i sine=duration=0.5 \
  -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -b:a 16k -shortest corpus/clip/h264-aac.mp4
ff -f lavfi -i testsrc=size=24x16:rate=10:duration=0.5 -c:v libx265 -x265-params log-level=none -preset ultrafast \
  -tag:v hvc1 corpus/clip/hevc-turned.mov
exiftool -q -overwrite_original -Rotation=90 corpus/clip/hevc-turned.mov
ff -f lavfi -i testsrc=size=32x24:rate=10:duration=0.5 -c:v mjpeg -q:v 10 corpus/clip/mjpeg.mov
head -c 1500 corpus/clip/h264-aac.mp4 > corpus/clip/cut.mp4

find corpus -type f | sort | while read -r f; do printf '%6d %s\n' "$(stat -c %s "$f")" "$f"; done
