export interface ToolStyle {
  /** Size, a space and the family, as a canvas font string. */
  font: string;
  lineWidth: number;
  color: string;
  activeColor: string;
  /** How close (in pixels) a touch must come to a handle to grab it. */
  touchProximity: number;
}

/** Settings of the kit read by the tool library; the interface's set-up overrides them. */
export const config: { toolStyle: ToolStyle } = {
  toolStyle: {
    font: "15px Arial",
    lineWidth: 1,
    color: "white",
    activeColor: "greenyellow",
    touchProximity: 10,
  },
};
