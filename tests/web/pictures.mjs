// Pictures of the page's canvas and of the native window, and how far apart they are.

// The canvas's last frame as RGB bytes, 800 x 800, rows from the top.
export async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const source = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = source.width;
    copy.height = source.height;
    const context = copy.getContext('2d');
    context.drawImage(source, 0, 0);
    const rgba = context.getImageData(0, 0, copy.width, copy.height).data;
    const rgb = new Uint8Array(rgba.length / 4 * 3);
    for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
      rgb[j] = rgba[i]; rgb[j + 1] = rgba[i + 1]; rgb[j + 2] = rgba[i + 2];
    }
    let text = '';
    for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode(...rgb.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// The share of pixels whose colours differ by more than `tolerance` in some channel; pixels
// `skip(rgb, i)` picks in either picture are left out of the count.
export function differingShare(a, b, tolerance = 24, skip = null) {
  if (a.length !== b.length) throw new Error(`pictures of ${a.length} and ${b.length} bytes`);
  let differing = 0;
  for (let i = 0; i < a.length; i += 3) {
    if (skip && (skip(a, i) || skip(b, i))) continue;
    if (Math.abs(a[i] - b[i]) > tolerance || Math.abs(a[i + 1] - b[i + 1]) > tolerance ||
        Math.abs(a[i + 2] - b[i + 2]) > tolerance) differing++;
  }
  return differing / (a.length / 3);
}

// How many pixels differ from the background colour of the first pixel: a picture check that
// something was drawn at all.
export function drawnShare(rgb) {
  let drawn = 0;
  for (let i = 0; i < rgb.length; i += 3) {
    if (rgb[i] !== rgb[0] || rgb[i + 1] !== rgb[1] || rgb[i + 2] !== rgb[2]) drawn++;
  }
  return drawn / (rgb.length / 3);
}

// streamview's particles: white points.
export const isParticle = (rgb, i) => rgb[i] > 200 && rgb[i + 1] > 200 && rgb[i + 2] > 200;
